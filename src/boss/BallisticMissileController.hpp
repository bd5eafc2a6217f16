#pragma once
// The boss's missile launcher: two barrels on its back. Switched on by the
// attack task, it winds up for 1.3 s, then the left barrel launches a homing
// missile every `fireRate` seconds and the right one joins 0.8 s later,
// until `shootTime`; then it switches itself off. The launch sound plays on
// every launch time, the boost's roar while any missile is in the air.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vb {

class Boss01_Controller;
class PlayerController;
class PoolingManager;

class BallisticMissileController final : public Component {
  public:
    float fireRate = 1.0f;  // seconds between launches of each barrel
    float shootTime = 5.0f;
    Ref<GameObject> gunBarrelLeft;
    Ref<GameObject> gunBarrelRight;
    TemplateRef bullet;
    float nextFireTimeLeft = 0.0f;
    float nextFireTimeRight = 0.0f;
    bool shooting = false;
    bool canShoot = false;
    std::vector<Ref<GameObject>> pooledBullets;
    Ref<PoolingManager> _poolingManager;
    float timeCount = 0.0f;
    float shootRightTimeCount = 0.0f;  // stops growing at 5
    Ref<Boss01_Controller> _boss01Controller;
    Ref<PlayerController> _playerController;
    Ref<AudioSource> _BallisticStartSound;
    Ref<AudioSource> boostSound;
    bool soundPlay = false;

    static constexpr int kPoolSize = 20;
    static constexpr float kWindUp = 1.3f;
    static constexpr float kRightBarrelDelay = 0.8f;

    void SetTimeCount(float t) { timeCount = t; }
    void SetShootRightTimeCount(float t) { shootRightTimeCount = t; }
    bool CanShoot() const { return canShoot; }
    void SetCanShoot(bool value) { canShoot = value; }
    // Missiles of this launcher in the air (or bursting).
    int MissilesOut() const;

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;

  private:
    void StartShoot();
    // One barrel's launch; false when no missile was free.
    bool Launch(const Ref<GameObject>& barrel, float& nextFireTime);
    void FlightSound();
    bool PlayerAlive() const;
    bool BossAlive() const;
};

}  // namespace vb
