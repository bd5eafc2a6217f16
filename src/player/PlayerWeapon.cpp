#include "player/PlayerWeapon.hpp"

#include "platform/Engine.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerHUD.hpp"
#include "services/Controls.hpp"
#include "services/GameManager.hpp"
#include "services/PoolingManager.hpp"
#include "services/RunRecord.hpp"

namespace vb {

void PlayerWeapon::Describe(Fields& f) {
    // The magazine is also the pool of rounds made at the start.
    f("fireRate", fireRate)("munition", munition)
        .Check("munition", munition >= 0 && munition <= PoolingManager::kMaxPooled,
               "a magazine holds from 0 to 256 rounds");
    f("reloadGun", reloadGun)(
        "bulletObject", bulletObject)("gunBarrel", gunBarrel)("fireTimer", fireTimer);
}

void PlayerWeapon::OnStart() {
    const ChangePlatformManager* platform = GameManager::Instance()->ChangePlatformManager();
    isPC = platform->IsPC();
    isMobile = platform->IsMobile();
    _poolingManager = PoolingManager::instance();
    if (_poolingManager && bulletObject)
        _poolingManager->ObjectPooling(pooledBullets, bulletObject, munition);
    _weaponAnimator = GetComponent<Animator>();
    _playerHud = FindObjectOfType<PlayerHUD>();
    _playerController = FindObjectOfType<PlayerController>();
    FindShotSource();
    if (GameObject* j = FindWithTag("JoystickShoot")) shootJoystick = j->GetComponent<Joystick>();
    OnWeaponStart();
}

void PlayerWeapon::FindShotSource() {
    if (GameObject* o = FindWithTag("LoopGun")) ShotSource() = o->GetComponent<AudioSource>();
}

void PlayerWeapon::OnFrame() {
    NoteRefill();
    if (!FireInput()) return;
    EmptyMagazine();
    ShotSound();
}

void PlayerWeapon::NoteRefill() {
    // Looked at before firing: a magazine of one round is empty again by the
    // end of the first frame that sees it refilled.
    if (munition > 0) isReloadRequested = false;
}

bool PlayerWeapon::FireInput() {
    const bool ready = Time::GameTime() > fireTimer;
    const bool clockRuns = Time::TimeScale() == 1.0f;
    if (isPC) {
        if (ready && Input::GetButton(Controls::Fire) && clockRuns) {
            if (munition <= 0) {
                StopShot();
                return false;
            }
            Fire();
        }
    } else if (isMobile && shootJoystick) {
        if (shootJoystick->Horizontal() == 0.0f && shootJoystick->Vertical() == 0.0f) {
            StopShot();
            return false;
        }
        if (ready && clockRuns && munition > 0) Fire();
    }
    return true;
}

void PlayerWeapon::Fire() {
    PlayEffect(ShotSource(), shotEffect_);
    Shoot();
    // The round is spent even when the pool had nothing left to release.
    munition -= 1;
    RunRecord::Get().Count(RunCounter::RoundsFired);
}

void PlayerWeapon::Shoot() {
    if (_weaponAnimator) _weaponAnimator->SetTrigger("Fire");
    fireTimer = Time::GameTime() + fireRate;
    GameObject* bullet =
        _poolingManager ? _poolingManager->GetPooledObjects(pooledBullets) : nullptr;
    if (!bullet) return;
    const Transform& muzzle = gunBarrel ? gunBarrel->transform() : transform();
    bullet->transform().SetPosition(muzzle.Position());
    bullet->transform().SetRotation(muzzle.Rotation());
    bullet->SetActive(true);
}

void PlayerWeapon::EmptyMagazine() {
    if (munition != 0) return;
    StopShot();
    // One request per empty magazine; the HUD lowers it when the reload starts.
    if (!isReloadRequested && _playerHud) {
        _playerHud->reload = true;
        isReloadRequested = true;
    }
}

void PlayerWeapon::ShotSound() {
    // On mobile the aiming joystick is the trigger, and letting it go already
    // stopped the sound above; touches hold no mouse button there.
    const bool released = isPC && !Input::GetButton(Controls::Fire);
    const bool dead = _playerController && _playerController->PlayerLife() <= 0;
    if (released || dead) StopShot();
}

void PlayerWeapon::StopShot() {
    StopEffect(ShotSource(), shotEffect_);
}

}  // namespace vb
