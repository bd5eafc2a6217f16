/*
 * Runs the launcher's attack clock and its pool of missiles. Each frame StartShoot advances the
 * clock and fires the barrels through Launch; FlightSound comes after it, so a missile launched
 * this frame is heard at once. canShoot keeps the clock running, while shooting says that the
 * wind-up is over and the barrels may fire.
 */
#include "boss/BallisticMissileController.hpp"

#include "boss/Boss01_Controller.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Time.hpp"
#include "player/PlayerController.hpp"
#include "services/PoolingManager.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(BallisticMissileController);

namespace {
constexpr float kRightCountCap = 5.0f;
}  // namespace

void BallisticMissileController::Describe(Fields& f) {
    f("fireRate", fireRate)("shootTime", shootTime)("gunBarrelLeft", gunBarrelLeft)(
        "gunBarrelRight", gunBarrelRight)("bullet", bullet)("nextFireTimeLeft", nextFireTimeLeft)(
        "nextFireTimeRight", nextFireTimeRight)("shooting", shooting)("canShoot", canShoot)(
        "timeCount", timeCount)("shootRightTimeCount", shootRightTimeCount)(
        "_boss01Controller", _boss01Controller)("_playerController", _playerController)(
        "_BallisticStartSound", _BallisticStartSound)("boostSound", boostSound)("soundPlay",
                                                                                soundPlay);
    // With a rate of 0 a barrel would be due again on the very next frame and soon drain the pool.
    f.Check("fireRate", fireRate > 0.0f, "must be above 0");
}

void BallisticMissileController::OnStart() {
    _poolingManager = PoolingManager::instance();
    if (_poolingManager && bullet) _poolingManager->ObjectPooling(pooledBullets, bullet, kPoolSize);
    _playerController = FindObjectOfType<PlayerController>();
    soundPlay = false;
}

void BallisticMissileController::OnFrame() {
    StartShoot();
    FlightSound();
}

bool BallisticMissileController::PlayerAlive() const {
    return _playerController && _playerController->PlayerLife() >= 1;
}

bool BallisticMissileController::BossAlive() const {
    return _boss01Controller && _boss01Controller->BossLife() > 0;
}

int BallisticMissileController::MissilesOut() const {
    int n = 0;
    // The test adds 1 for each active missile. An empty reference adds 0.
    for (const Ref<GameObject>& m : pooledBullets) n += m && m->ActiveSelf();
    return n;
}

void BallisticMissileController::StartShoot() {
    if (canShoot) {
        const float dt = Time::DeltaTime();
        // Nothing here sets the two clocks back, so a new attack needs SetTimeCount and
        // SetShootRightTimeCount first. With the defaults, from 0, the left barrel may fire at 1.3
        // s, the right at about 2.1 s, and the attack ends at 5 s.
        timeCount += dt;
        if (timeCount >= kWindUp) {
            shooting = true;
            if (shootRightTimeCount < kRightCountCap) shootRightTimeCount += dt;
        }
        if (timeCount >= shootTime) canShoot = false;
    }
    if (shootTime < timeCount && shooting) shooting = false;
    // Clearing canShoot as well ends the attack for good instead of suspending it.
    if (!PlayerAlive() || !BossAlive()) {
        shooting = false;
        canShoot = false;
    }
    if (!shooting || !PlayerAlive()) return;
    // If the left barrel finds no free missile, the frame ends here, and the right barrel does not
    // ask the same empty pool.
    if (nextFireTimeLeft < Time::GameTime() && !Launch(gunBarrelLeft, nextFireTimeLeft)) return;
    if (shootRightTimeCount >= kRightBarrelDelay && nextFireTimeRight < Time::GameTime())
        Launch(gunBarrelRight, nextFireTimeRight);
}

bool BallisticMissileController::Launch(const Ref<GameObject>& barrel, float& nextFireTime) {
    // The launcher roars on its beat even when every missile is out.
    PlayEffect(_BallisticStartSound, Fx::MissileLaunch);
    GameObject* missile =
        _poolingManager ? _poolingManager->GetPooledObjects(pooledBullets) : nullptr;
    if (!missile) return false;
    const Transform& from = barrel ? barrel->transform() : transform();
    // Placed before it is switched on, so nothing that starts on activation begins where the last
    // flight ended.
    missile->transform().SetPosition(from.Position());
    missile->transform().SetRotation(from.Rotation());
    missile->SetActive(true);
    // Set only after a real launch, through the reference, so each barrel keeps its own beat: one
    // fired at 10.0 with fireRate 1 is due again after 11.0.
    nextFireTime = Time::GameTime() + fireRate;
    return true;
}

// Only this launcher's missiles carry the missile tag in the boss's scene,
// so its own pool tells whether one is in the air without a search.
void BallisticMissileController::FlightSound() {
    // A frame time of 0 is taken as a stopped game clock. The roar ends then and starts again
    // afterwards if missiles are still out; soundPlay makes each change happen once.
    const bool paused = Time::DeltaTime() == 0.0f;
    const bool inFlight = MissilesOut() > 0;
    if (inFlight && !soundPlay && !paused) {
        PlayEffect(boostSound, Fx::MissileBoost);
        soundPlay = true;
    } else if ((paused || !inFlight) && soundPlay) {
        StopEffect(boostSound, Fx::MissileBoost);
        soundPlay = false;
    }
}

}  // namespace vb
