/*
 * Turns the gun's position and rotation into a drawn line, harm to the player and two placed
 * effects, afresh each frame. Laser casts along the right axis on the chosen layers, draws the
 * line and hurts a player it meets; UpdateEndPosition then casts again to place the effects, and
 * the material is picked last. Both rays store their result in hitInfo, so Laser must be done with
 * its hit before the second ray overwrites it. The trigger handlers run the beam's sound and have
 * no part in the harm.
 */
#include "enemies/LaserGun.hpp"

#include <cmath>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "player/PlayerController.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(LaserGun);

namespace {
// The beam reaches this far past the surface it hits.
constexpr float kPastTheHit = 0.1f;
}  // namespace

void LaserGun::Describe(Fields& f) {
    f("lineOfSight", lineOfSight)("layerDetection", layerDetection)("damage", damage)(
        "laserLine1", laserLine1)("laserLine2", laserLine2)("reflections", reflections);
    // Each reflection is a ray cast every frame.
    f.Check("reflections", reflections >= 0 && reflections <= 16, "reflections are from 0 to 16");
    f("maxRayDistance", maxRayDistance)("maxLength", maxLength)("audioLaser", audioLaser)(
        "length", length)("laserEndRotation", laserEndRotation)("rotationZ", rotationZ)(
        "startPosition", startPosition)("endPosition", endPosition)("direction", direction)(
        "startVFX", startVFX)("endVFX", endVFX);
}

void LaserGun::OnStart() {
    _playerController = FindObjectOfType<PlayerController>();
    if (GameObject* shared = FindWithTag("AudioSource"))
        _audioSourcePlayer = shared->GetComponent<AudioSource>();
    // The gun sits inside its own trigger area (and maybe a wall's edge):
    // rays that start inside a collider pass out of it.
    Physics2D::SetQueriesStartInColliders(false);
    UpdateEndPosition();
}

void LaserGun::OnFrame() {
    Laser();
    UpdateEndPosition();
    UpdateLaserMaterial();
}

void LaserGun::Laser() {
    // Without a line renderer the step ends before its ray is cast, so the gun hurts nobody
    // either.
    if (!lineOfSight) return;
    const Vec2 origin = transform().Position();
    const Vec2 right = transform().Right();
    lineOfSight->SetPositionCount(1);
    lineOfSight->SetPosition(0, origin);
    hitInfo = Physics2D::Raycast(origin, right, maxRayDistance, layerDetection);
    ray = {origin, right};
    // Every pass reads the one hit of this frame.
    for (int pass = 0; pass < reflections; ++pass) {
        // The count before growing is the index of the new point. With `reflections` at 3 and a
        // player hit, the line gets 4 points, the last three on one spot, and HurtPlayer runs
        // three times in that frame.
        const int last = lineOfSight->PositionCount();
        lineOfSight->SetPositionCount(last + 1);
        if (!hitInfo) {
            lineOfSight->SetPosition(last, origin + right * maxRayDistance);
            return;
        }
        if (hitInfo.collider->gameObject().CompareTag("Player")) HurtPlayer();
        lineOfSight->SetPosition(last, hitInfo.point + ray.direction * kPastTheHit);
    }
}

void LaserGun::HurtPlayer() {
    if (_audioSourcePlayer)
        PlayEffect(_audioSourcePlayer, Fx::PlayerKilled);
    if (!_playerController) return;
    _playerController->ApplyDamage(damage);
    // The death step acts only once life is gone.
    if (_playerController->PlayerLife() <= 0) _playerController->Death();
}

void LaserGun::UpdateEndPosition() {
    startPosition = transform().Position();
    // fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -90
    // becomes 270, and the direction comes out as (0, -1).
    float degrees = std::fmod(transform().Rotation(), 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    rotationZ = degrees * kDeg2Rad;
    direction = {std::cos(rotationZ), std::sin(rotationZ)};
    hitInfo = Physics2D::Raycast(startPosition, direction.Normalized());
    // Stands when the ray meets nothing; laserEndRotation then keeps the value of the last hit.
    length = maxLength;
    if (hitInfo) {
        length = Vec2::Distance(startPosition, hitInfo.point);
        // A beam to the right that meets a wall facing left gives 180, the field's starting value.
        laserEndRotation = Vec2::Angle(direction, hitInfo.normal);
    }
    endPosition = startPosition + direction * length;
    if (startVFX) startVFX->transform().SetPosition(startPosition);
    if (endVFX) {
        endVFX->transform().SetPosition(endPosition);
        endVFX->transform().SetRotation(laserEndRotation);
    }
}

void LaserGun::UpdateLaserMaterial() {
    // The setting is read every frame, so a change of it shows on a gun that is already running.
    if (lineOfSight)
        lineOfSight->SetSharedMaterial(SaveSystem::LocalData().togglePost ? laserLine2
                                                                          : laserLine1);
}

void LaserGun::OnTriggerEnter(Collider2D& other) {
    if (other.gameObject().CompareTag("Player") && audioLaser)
        PlayEffect(audioLaser, Fx::LaserBeam);
}

void LaserGun::OnTriggerExit(Collider2D& other) {
    if (other.gameObject().CompareTag("Player") && audioLaser)
        StopEffect(audioLaser, Fx::LaserBeam);
}

}  // namespace vb
