/*
 * Watches for the player through trigger events and turns them into aim, shots and animation. The
 * triggers only set detectPlayer; each frame ArmedCameraMovement reads it and either rests the
 * camera or follows the player and tries a shot when nextFireTime has passed. After the frame,
 * CameraMovementAnimation copies the resulting state to the animator. OnStart fills the pool that
 * Shoot draws from.
 */
#include "enemies/ArmedCameraController.hpp"

#include <cmath>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Time.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/PoolingManager.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(ArmedCameraController);

void ArmedCameraController::Describe(Fields& f) {
    f("cameraObject", cameraObject)("cameraRend", cameraRend)("cameraBarrel", cameraBarrel)(
        "fireRate", fireRate)("munition", munition);
    // Both ends of the range are accepted, so a camera with no rounds at all is valid.
    f.Check("munition", munition >= 0 && munition <= PoolingManager::kMaxPooled,
            "a magazine holds from 0 to 256 rounds");
    f("detectPlayer", detectPlayer)(
        "nextFireTime", nextFireTime)("direction", direction)("isWatchingPlayer", isWatchingPlayer)(
        "bulletObject", bulletObject)("_cameraAnimator", _cameraAnimator)("playerPos", playerPos);
    f.Operation("Shoot", &ArmedCameraController::Shoot);
}

void ArmedCameraController::OnStart() {
    _poolingManager = PoolingManager::instance();
    if (_poolingManager && bulletObject)
        _poolingManager->ObjectPooling(pooledBullets, bulletObject, munition);
    _audioSourceLaserShoot = GetComponent<AudioSource>();
    player = FindWithTag("Player");
}

void ArmedCameraController::OnTriggerEnter(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) detectPlayer = true;
}

void ArmedCameraController::OnTriggerExit(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) detectPlayer = false;
}

void ArmedCameraController::ArmedCameraMovement() {
    // The player object goes when a death reloads the floor.
    if (!player) {
        // Clearing the flag here lets the camera rest without waiting for a trigger exit from a
        // player who is gone.
        detectPlayer = false;
    } else {
        playerPos = player->transform().Position();
        direction = playerPos - transform().Position();
    }
    if (!detectPlayer) {
        Rest();
        return;
    }
    Follow();
    if (Time::GameTime() > nextFireTime) {
        // This shorter wait is set before Shoot, which replaces it only when a round leaves. With
        // a fireRate of 2, a try at 10 s sets 10.5; a successful shot then moves it to 12.
        nextFireTime = Time::GameTime() + 1.0f / fireRate;
        Shoot();
    }
}

void ArmedCameraController::Rest() {
    isWatchingPlayer = false;
    if (cameraRend) cameraRend->flipX = cameraRend->flipY = false;
    // Back to its pose on the mount.
    if (cameraObject) cameraObject->transform().SetLocalRotation(0.0f);
}

// The angle is measured from the x axis, then reduced by 90 degrees to suit the up axis: a player
// straight above gives 90 - 90 = 0, one straight to the right 0 - 90 = -90. A zero direction has
// no angle, so the last rotation stays.
void ArmedCameraController::Follow() {
    isWatchingPlayer = true;
    if (cameraRend) cameraRend->flipX = cameraRend->flipY = true;
    // The camera's up axis points at the player.
    if (cameraObject && direction != Vec2{})
        cameraObject->transform().SetRotation(std::atan2(direction.y, direction.x) * kRad2Deg -
                                              90.0f);
}

void ArmedCameraController::Shoot() {
    if (_audioSourceLaserShoot)
        PlayEffect(_audioSourceLaserShoot, Fx::ArmedCameraShot);
    GameObject* round =
        _poolingManager ? _poolingManager->GetPooledObjects(pooledBullets) : nullptr;
    if (!round) return;
    const Transform& muzzle = cameraBarrel ? cameraBarrel->transform() : transform();
    // The round is placed and turned while still inactive, so it does not appear for a moment
    // where its last flight ended.
    round->transform().SetPosition(muzzle.Position());
    round->transform().SetRotation(muzzle.Rotation());
    round->SetActive(true);
    nextFireTime = Time::GameTime() + fireRate;
}

void ArmedCameraController::CameraMovementAnimation() {
    if (!_cameraAnimator) return;
    _cameraAnimator->SetBool("isWatchingPlayer", isWatchingPlayer);
    // While resting, the animator keeps the last watched direction.
    if (!isWatchingPlayer) return;
    _cameraAnimator->SetFloat("WatchingX", direction.x);
    _cameraAnimator->SetFloat("WatchingY", direction.y);
}

}  // namespace vb
