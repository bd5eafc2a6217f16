#pragma once
// The armed security camera: fixed to a wall, it rests until the player walks
// into its detection area, then turns to follow the player and fires pooled
// rounds at a steady rate. It has no life and cannot be destroyed.
//
// `fireRate` is read two ways, as the rules of the floor's cameras have always
// been: after a shot the camera waits `fireRate` seconds, after a try with an
// empty pool 1 / `fireRate` seconds. Each try plays the shot sound.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

class PoolingManager;

class ArmedCameraController : public Component {
  public:
    Ref<GameObject> cameraObject;  // the part that turns
    Ref<SpriteRenderer> cameraRend;
    Ref<GameObject> cameraBarrel;  // rounds leave from here
    float fireRate = 2.0f;
    int munition = 3;
    bool detectPlayer = false;
    float nextFireTime = 0.0f;
    Vec2 direction{};  // camera to player, not normalised
    bool isWatchingPlayer = false;
    TemplateRef bulletObject;
    Ref<Animator> _cameraAnimator;
    Ref<AudioSource> _audioSourceLaserShoot;
    Ref<GameObject> player;
    Vec2 playerPos{};
    std::vector<Ref<GameObject>> pooledBullets;
    Ref<PoolingManager> _poolingManager;


    // One try: the shot sound, then a free round from the pool if there is one.
    void Shoot();

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override { ArmedCameraMovement(); }
    void OnAfterFrame() override { CameraMovementAnimation(); }
    void OnTriggerEnter(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

  private:
    void ArmedCameraMovement();
    void CameraMovementAnimation();
    void Rest();
    void Follow();
};

}  // namespace vb
