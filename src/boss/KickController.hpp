#pragma once
// The boss's kick. Its kick clip calls Kick() as the foot lands: the floor
// cracks open under the boss for `kickTime` seconds (the crack hurts a
// player in it once), the view shakes and the boss glows with the effort.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

class Boss01_Controller;
class CameraShakeController;
class CrackController;

class KickController final : public Component {
  public:
    int damage = 2;
    float kickTime = 1.0f;  // seconds the crack stays open
    bool stepping = false;
    Ref<Boss01_Controller> _boss01Controller;
    Ref<GameObject> crackObject;
    Ref<CrackController> _crackController;
    Ref<SpriteRenderer> _bossRend;
    MaterialRef bossMaterial;
    MaterialRef bossKickMaterial;
    Ref<CameraShakeController> _cameraShakeController;
    Ref<AudioSource> _kickSound;

    int Damage() const { return damage; }
    bool Stepping() const { return stepping; }

    // Called by the boss's kick clip.
    void Kick();

    void Describe(Fields& f) override;
    void OnStart() override;

  private:
    bool BossAlive() const;
    Sequence CrackOpen();
};

}  // namespace vb
