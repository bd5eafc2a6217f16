#pragma once
// What the guard's pistol and the soldier's machine gun share. While its
// owner chases, the gun turns towards the player, mirrors itself past ±90°
// so it is never drawn upside down, and slips behind the body when it aims
// upward; it fires pooled rounds when the owner asks. While the owner
// wanders, the gun is carried level, on the side the owner walks.
//
// Each named gun keeps its own field names for its owner and sound, its pool
// size and shot sound, and whether its muzzle side shifts when mirrored.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

class PlayerController;
class PoolingManager;

class EnemyGun : public Component {
  public:
    float fireRate = 0.5f;  // seconds between shots
    Ref<GameObject> gun;    // the part that turns; the gun's own object when unset
    Ref<SpriteRenderer> gunRenderer;
    Ref<GameObject> gunBarrel;  // rounds leave from here
    TemplateRef bulletObject;
    float weaponAngle = 0.0f;  // degrees
    float nextFireTime = 0.0f;
    bool canShoot = false;
    std::vector<Ref<GameObject>> pooledBullets;
    Ref<PoolingManager> _poolingManager;
    Vec2 gunDirection{1, 0};
    Vec2 playerPosition{};  // kept for the scenes; the aim reads the player's object
    Ref<PlayerController> _playerController;

    Vec2 GunDirection() const { return gunDirection; }
    float NextFireTime() const { return nextFireTime; }
    bool CanShoot() const { return canShoot; }
    // One shot from the pool; none when every round is in the air.
    void Shoot();

    // The pose the wandering gun takes for a walking direction: its sorting
    // order, x scale and whether it sits on the left side. False for (0, 0)
    // and anything off the eight directions: the gun keeps its pose.
    struct Pose {
        int sortingOrder;
        float scaleX;
        bool leftSide;
    };
    static bool PoseFor(Vec2 walk, Pose& pose);
    // Sorting order for an aim angle in degrees: behind the body when aiming upward.
    static int SortingOrderFor(float degrees);

  protected:
    EnemyGun(int poolSize, Fx shotEffect, bool shiftsSide)
        : poolSize_(poolSize), shotEffect_(shotEffect), shiftsSide_(shiftsSide) {}

    void DescribeGun(Fields& f);
    void StartGun();
    // One aim step: aim while the owner chases, carry level while it wanders.
    void AimStep();

    virtual bool OwnerWanders() const = 0;
    // The owner's animator, whose walk parameters pose the wandering gun.
    virtual const Animator* OwnerAnimator() const = 0;
    virtual Ref<AudioSource>& ShotSource() = 0;

  private:
    Transform& GunTransform() const;
    void Aim();
    void CarryLevel();
    void TakePose(Vec2 walk);
    void SetSide(bool left);

    const int poolSize_;
    const Fx shotEffect_;
    const bool shiftsSide_;
};

}  // namespace vb
