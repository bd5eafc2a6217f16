#pragma once
// What the player's four guns share. A gun fires pooled projectiles at its
// own rate from its own magazine while the fire input is held and the clock
// runs at normal speed, plays its shot sound, and asks the HUD for a reload
// once its magazine is empty. The HUD refills it (Munition = ReloadGun).
//
// Each named gun is a thin subclass: its shot sound, that sound's
// source, its rate once a golden bullet is caught, and anything extra it does
// when it starts.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Joystick.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

class PlayerController;
class PlayerHUD;
class PoolingManager;

class PlayerWeapon : public Component {
  public:
    float fireRate = 0.2f;  // least seconds between two shots
    int munition = 30;      // rounds left; the starting value is also the pool size
    int reloadGun = 30;     // rounds after a reload
    TemplateRef bulletObject;
    Ref<GameObject> gunBarrel;  // the muzzle: where projectiles appear, and their rotation
    Ref<PlayerHUD> _playerHud;
    Ref<PlayerController> _playerController;
    Ref<Joystick> shootJoystick;
    Ref<Animator> _weaponAnimator;
    float fireTimer = 0.0f;  // game time of the earliest next shot
    std::vector<Ref<GameObject>> pooledBullets;
    Ref<PoolingManager> _poolingManager;
    bool isPC = true;
    bool isMobile = false;

    void SetFireRate(float rate) { fireRate = rate; }
    int Munition() const { return munition; }
    void SetMunition(int rounds) { munition = rounds; }
    int ReloadGun() const { return reloadGun; }
    // Seconds between shots once a golden bullet has been caught in this level.
    float GoldenBulletRate() const { return goldenBulletRate_; }
    Fx ShotEffect() const { return shotEffect_; }

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;

  protected:
    PlayerWeapon(Fx shotEffect, float goldenBulletRate)
        : shotEffect_(shotEffect), goldenBulletRate_(goldenBulletRate) {}
    // The source the shot sound plays on; each gun keeps its own field.
    virtual Ref<AudioSource>& ShotSource() = 0;
    // Most guns play on the level's looping gun source.
    virtual void FindShotSource();
    // Anything a gun does beyond the shared start-up.
    virtual void OnWeaponStart() {}

  private:
    void NoteRefill();
    // False when the frame's steps stop here.
    bool FireInput();
    void EmptyMagazine();
    void ShotSound();
    void Fire();
    void Shoot();
    void StopShot();

    const Fx shotEffect_;
    const float goldenBulletRate_;
    // Raised for this empty magazine already; lowered once it is refilled.
    bool isReloadRequested = false;
};

}  // namespace vb
