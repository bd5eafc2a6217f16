#pragma once
// The boss's mini-gun. The attack task switches it on (CanShoot); it winds
// up for 1.3 s, then sprays pooled rounds at the player, one every
// `fireRate` seconds, until `shootTime` seconds from the start, and switches
// itself off, which ends the task. Its loop of sound starts once a burst and
// again after a pause; the death of either side silences it at once.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vb {

class Boss01_Controller;
class PlayerController;
class PoolingManager;

class MiniGunController final : public Component {
  public:
    float fireRate = 0.08f;  // seconds between rounds
    float shootTime = 4.0f;  // one attack, wind-up included
    Ref<GameObject> gunBarrel;
    TemplateRef bullet;
    float nextFireTime = 0.0f;
    bool shooting = false;
    bool canShoot = false;
    std::vector<Ref<GameObject>> pooledBullets;
    Ref<PoolingManager> _poolingManager;
    float timeCount = 0.0f;
    Ref<Boss01_Controller> _boss01Controller;
    Ref<PlayerController> _playerController;
    Ref<AudioSource> _miniGunSound;
    bool soundMiniGunPlaying = false;
    bool controllerPlayAudio = false;  // the task writes it; nothing reads it

    static constexpr int kPoolSize = 25;
    static constexpr float kWindUp = 1.3f;

    void SetTimeCount(float t) { timeCount = t; }
    bool CanShoot() const { return canShoot; }
    void SetCanShoot(bool value) { canShoot = value; }
    bool SoundMiniGunPlaying() const { return soundMiniGunPlaying; }
    void SetSoundMiniGunPlaying(bool value) { soundMiniGunPlaying = value; }
    bool ControllerPlayAudio() const { return controllerPlayAudio; }
    void SetControllerPlayAudio(bool value) { controllerPlayAudio = value; }

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;

  private:
    void StartShoot();
    void MiniGunSound();
    void StopSound();
    bool PlayerAlive() const;
    bool BossAlive() const;
};

}  // namespace vb
