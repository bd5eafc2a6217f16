/*
 * Drives a burst from one clock, timeCount, which advances only while canShoot is set. Each frame
 * StartShoot() updates the flags and may release a round, then MiniGunSound() starts the loop if
 * shooting is on. Nothing here sets timeCount back to zero, so whoever starts a new burst has to
 * do it through SetTimeCount().
 */
#include "boss/MiniGunController.hpp"

#include "boss/Boss01_Controller.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Time.hpp"
#include "player/PlayerController.hpp"
#include "services/PoolingManager.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(MiniGunController);

void MiniGunController::Describe(Fields& f) {
    f("fireRate", fireRate)("shootTime", shootTime)("gunBarrel", gunBarrel)("bullet", bullet)(
        "nextFireTime", nextFireTime)("shooting", shooting)("canShoot", canShoot)(
        "timeCount", timeCount)("_boss01Controller", _boss01Controller)(
        "_playerController", _playerController)("_miniGunSound", _miniGunSound)(
        "soundMiniGunPlaying", soundMiniGunPlaying)("controllerPlayAudio", controllerPlayAudio);
    f.Check("fireRate", fireRate > 0.0f, "must be above 0");
}

void MiniGunController::OnStart() {
    _poolingManager = PoolingManager::instance();
    if (_poolingManager && bullet) _poolingManager->ObjectPooling(pooledBullets, bullet, kPoolSize);
    _playerController = FindObjectOfType<PlayerController>();
    soundMiniGunPlaying = false;
}

void MiniGunController::OnFrame() {
    StartShoot();
    MiniGunSound();
}

bool MiniGunController::PlayerAlive() const {
    return _playerController && _playerController->PlayerLife() >= 1;
}

bool MiniGunController::BossAlive() const {
    return _boss01Controller && _boss01Controller->BossLife() > 0;
}

void MiniGunController::StopSound() {
    StopEffect(_miniGunSound, Fx::MiniGun);
}

void MiniGunController::StartShoot() {
    if (canShoot) {
        timeCount += Time::DeltaTime();
        if (timeCount >= kWindUp) shooting = true;
        // With the defaults, firing runs from 1.3 to 4.0 seconds, which at 0.08 seconds a round is
        // about 33 rounds. The pool holds 25, so a full burst relies on earlier rounds coming
        // back.
        if (timeCount >= shootTime) canShoot = false;
    }
    if (shootTime < timeCount && shooting) {
        shooting = false;
        StopSound();
    }
    if (!PlayerAlive() || !BossAlive()) {
        // Checking the flags before they are cleared stops the sound once, not on each frame after
        // a death.
        if (shooting || canShoot) StopSound();
        shooting = false;
        canShoot = false;
    }
    if (nextFireTime < Time::GameTime() && shooting && PlayerAlive()) {
        GameObject* round =
            _poolingManager ? _poolingManager->GetPooledObjects(pooledBullets) : nullptr;
        if (!round) return;  // every round is out: try again next frame
        const Transform& muzzle = gunBarrel ? gunBarrel->transform() : transform();
        // The round is placed and turned before it is activated, so it does not come alive where
        // it was last used.
        round->transform().SetPosition(muzzle.Position());
        round->transform().SetRotation(muzzle.Rotation());
        round->SetActive(true);
        // Counted from now, not from the last due time, so a slow frame delays later rounds and
        // does not release several together.
        nextFireTime = Time::GameTime() + fireRate;
    }
}

// Paused, the loop goes quiet and forgets it played, so it starts again on resuming.
void MiniGunController::MiniGunSound() {
    if (Time::DeltaTime() == 0.0f) {
        if (soundMiniGunPlaying) StopSound();
        soundMiniGunPlaying = false;
        return;
    }
    // The flag stays set when a burst ends, so it has to be cleared, by the setter or a pause,
    // before the next burst can be heard.
    if (!soundMiniGunPlaying && shooting) {
        PlayEffect(_miniGunSound, Fx::MiniGun);
        soundMiniGunPlaying = true;
    }
}

}  // namespace vb
