#pragma once
// A laser gun: projects a beam along its right axis, drawn as a line that
// ends just past the first thing it meets on `layerDetection` (or at its full
// range), with small effects at both ends. A player in the beam is hurt every
// frame it lasts (the player's own damage window decides what that costs)
// and dies there when life runs out. The floor's level script switches the
// gun on and off as a whole object.
//
// The beam is worked out once a frame and passed over `reflections` times:
// one pass draws the straight beam, each further pass repeats its end and
// its harm. The end effect follows a second ray of its own, on the default
// layers and without a range.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/render/LineRenderer.hpp"

namespace vb {

class PlayerController;

class LaserGun : public Component {
  public:
    struct Ray2D {
        Vec2 origin{};
        Vec2 direction{};
    };

    Ref<LineRenderer> lineOfSight;
    LayerMask layerDetection;
    int damage = 1;          // per frame in the beam
    MaterialRef laserLine1;  // without post-processing
    MaterialRef laserLine2;  // with post-processing
    int reflections = 1;
    float maxRayDistance = 30.0f;
    float maxLength = 30.0f;
    Ref<AudioSource> audioLaser;
    float length = 0.0f;
    float laserEndRotation = 180.0f;  // degrees
    float rotationZ = 0.0f;           // radians
    RaycastHit2D hitInfo;
    Ray2D ray;
    Vec2 startPosition{};
    Vec2 endPosition{};
    Vec2 direction{};
    Ref<GameObject> startVFX;
    Ref<GameObject> endVFX;
    Ref<AudioSource> _audioSourcePlayer;
    Ref<PlayerController> _playerController;


    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

    // The beam step: draws the beam and hurts a player in it.
    void Laser();
    // Places the two end effects.
    void UpdateEndPosition();
    void UpdateLaserMaterial();

  private:
    void HurtPlayer();
};

}  // namespace vb
