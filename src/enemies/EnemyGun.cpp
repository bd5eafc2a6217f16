/*
 * Poses, aims and fires a gun held by an enemy. A derived gun calls StartGun once to find the
 * player and fill the pool, then AimStep each frame, which either turns the gun to the player or
 * carries it level according to OwnerWanders. Both paths write the same scale, side and sorting
 * order, so each must undo what the other left. canShoot and nextFireTime are what the owner reads
 * before it calls Shoot, which itself checks neither.
 */
#include "enemies/EnemyGun.hpp"

#include <cmath>

#include "enemies/GroundEnemy.hpp"
#include "platform/Engine.hpp"
#include "platform/Time.hpp"
#include "player/PlayerController.hpp"
#include "services/PoolingManager.hpp"
#include "services/SoundEffects.hpp"

namespace vb {
namespace {
// Degrees in one radian.
constexpr float kDegrees = 57.29578f;
// The gun's local x on the body's right and, mirrored, on its left.
constexpr float kRightSideX = 7.839f;
constexpr float kLeftSideX = 7.588f;
// Between these angles the gun points away from the viewer.
constexpr float kBehindFrom = 26.0f;
constexpr float kBehindTo = 153.0f;
constexpr int kBehind = -1;
constexpr int kInFront = 1;
}  // namespace

bool EnemyGun::PoseFor(Vec2 walk, Pose& pose) {
    struct Entry {
        int x, y;
        Pose pose;
    };
    static constexpr Entry kPoses[] = {
        {-1, 1, {kBehind, -1, true}},  {0, 1, {kBehind, 1, false}},
        {1, 1, {kBehind, 1, false}},   {1, 0, {kInFront, 1, false}},
        {-1, 0, {kInFront, -1, true}}, {-1, -1, {kInFront, -1, true}},
        {0, -1, {kInFront, -1, true}}, {1, -1, {kInFront, 1, false}},
    };
    for (const Entry& e : kPoses) {
        // Exact comparison works because the walk parameters hold whole steps of -1, 0 and 1. A
        // normalized diagonal such as (0.707, 0.707) would match no entry.
        if (walk.x == static_cast<float>(e.x) && walk.y == static_cast<float>(e.y)) {
            pose = e.pose;
            return true;
        }
    }
    return false;
}

int EnemyGun::SortingOrderFor(float degrees) {
    float z = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so negative angles are brought into 0 to 360 first: -300 becomes 60 and
    // sorts behind the body.
    if (z < 0.0f) z += 360.0f;
    return z > kBehindFrom && z < kBehindTo ? kBehind : kInFront;
}

void EnemyGun::DescribeGun(Fields& f) {
    f("fireRate", fireRate)("gun", gun)("gunRenderer", gunRenderer)("gunBarrel", gunBarrel)(
        "bulletObject", bulletObject)("weaponAngle", weaponAngle)("nextFireTime", nextFireTime)(
        "canShoot", canShoot)("gunDirection", gunDirection)("playerPosition", playerPosition)(
        "_playerController", _playerController);
}

void EnemyGun::StartGun() {
    _playerController = FindObjectOfType<PlayerController>();
    _poolingManager = PoolingManager::instance();
    if (_poolingManager && bulletObject)
        _poolingManager->ObjectPooling(pooledBullets, bulletObject, poolSize_);
}

Transform& EnemyGun::GunTransform() const {
    return gun ? gun->transform() : transform();
}

void EnemyGun::AimStep() {
    if (OwnerWanders())
        CarryLevel();
    else
        Aim();
}

void EnemyGun::Aim() {
    canShoot = true;
    Transform& g = GunTransform();
    const Vec2 d = _playerController
                       ? (_playerController->transform().Position() - g.Position()).Normalized()
                       : Vec2{};
    weaponAngle = std::atan2(d.y, d.x) * kDegrees;
    g.SetRotation(weaponAngle);
    // With no player, or one exactly at the gun, the angle is 0 but gunDirection keeps its last
    // value.
    if (d != Vec2{}) {
        const float radians = weaponAngle / kDegrees;
        gunDirection = {std::cos(radians), std::sin(radians)};
    }
    // An aim of 135 degrees flips y, moves a side-shifting gun to 7.588 and sorts it behind, as
    // 135 lies between 26 and 153. Exactly 90 is not mirrored.
    const bool mirrored = weaponAngle > 90.0f || weaponAngle < -90.0f;
    g.SetLocalScale({1.0f, mirrored ? -1.0f : 1.0f});
    SetSide(mirrored);
    if (gunRenderer) gunRenderer->sortingOrder = SortingOrderFor(weaponAngle);
}

// The second pose wins: standing still keeps the pose of the last walk.
void EnemyGun::CarryLevel() {
    canShoot = false;
    const Animator* owner = OwnerAnimator();
    if (!owner) return;
    TakePose({owner->GetFloat("RunRandomX"), owner->GetFloat("RunRandomY")});
    TakePose({owner->GetFloat("IdleRandomX"), owner->GetFloat("IdleRandomY")});
}

void EnemyGun::TakePose(Vec2 walk) {
    Pose pose{};
    if (!PoseFor(walk, pose)) return;
    Transform& g = GunTransform();
    if (gunRenderer) gunRenderer->sortingOrder = pose.sortingOrder;
    g.SetLocalScale({pose.scaleX, 1.0f});
    g.SetLocalRotation(0.0f);
    SetSide(pose.leftSide);
}

void EnemyGun::SetSide(bool left) {
    if (!shiftsSide_) return;
    Transform& g = GunTransform();
    g.SetLocalPosition({left ? kLeftSideX : kRightSideX, g.LocalPosition().y});
}

void EnemyGun::Shoot() {
    GameObject* round =
        _poolingManager ? _poolingManager->GetPooledObjects(pooledBullets) : nullptr;
    // With no free round nextFireTime is left alone, so the owner may try again on the next frame.
    if (!round) return;
    const Transform& muzzle = gunBarrel ? gunBarrel->transform() : GunTransform();
    // The round is placed before it is switched on, because it starts its flight from wherever it
    // is activated.
    round->transform().SetPosition(muzzle.Position());
    round->transform().SetRotation(muzzle.Rotation());
    round->SetActive(true);
    nextFireTime = Time::GameTime() + fireRate;
    PlayEffect(ShotSource(), shotEffect_);
}

}  // namespace vb
