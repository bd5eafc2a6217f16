/*
 * Runs a steam tube from the player's entry to its settling. Entering the trigger starts the
 * particles and sets `smokePlayed`, which lets OnFrame slow the player by distance from `tube`;
 * leaving is judged by that distance too, not by a trigger event. `walkeOnTube` makes the leaving
 * branch run once per visit, and `soundPlayed` pairs each start of the sound with one stop.
 * StopTimer ends the cycle by clearing `smokePlayed`.
 */
#include "world/props/SmokeTube.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "player/PlayerController.hpp"
#include "services/GameManager.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(SmokeTube);

namespace {
// The burst that starts the smoke, then its long steady plume.
constexpr float kBurstSimulationSpeed = 4.0f;
constexpr float kSteadySimulationSpeed = 2.0f;
constexpr float kBurstLifetime = 4.0f;
constexpr float kSteadyLifetime = 14.5f;
constexpr float kTurnVelocityAfter = 1.85f;
}  // namespace

void SmokeTube::Describe(Fields& f) {
    f("smoke", smoke)("smokeArea", smokeArea)("tube", tube)("tubeAnimator", tubeAnimator)(
        "walkeOnTube", walkeOnTube)("distancePlayer", distancePlayer)("smokePlayed", smokePlayed)(
        "_smoke", _smoke)("soundPlayed", soundPlayed);
    f.Operation("TurnVelocity", &SmokeTube::TurnVelocity).Operation("OnTube", &SmokeTube::OnTube);
}

void SmokeTube::OnStart() {
    isMobile = GameManager::Instance()->ChangePlatformManager()->IsMobile();
    // Both references name the same emitter, so settings written through `tubeModule` change what
    // `smoke` plays.
    tubeModule = smoke;
    playerPosition = FindWithTag("Player");
    _playerController = FindObjectOfType<PlayerController>();
}

void SmokeTube::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (tubeAnimator) tubeAnimator->SetBool("tubeNormal", false);
    if (tubeModule) tubeModule->simulationSpeed = kBurstSimulationSpeed;
    walkeOnTube = true;
    if (tubeModule) tubeModule->startLifetime = kBurstLifetime;
    if (smoke) smoke->Play();
    Invoke(&SmokeTube::TurnVelocity, kTurnVelocityAfter);
    OnTube();
    smokePlayed = true;
    if (_playerController) _playerController->SetPlayerSpeed(kSmokeCrouchSpeed);
}

void SmokeTube::TurnVelocity() {
    if (tubeModule) tubeModule->simulationSpeed = kSteadySimulationSpeed;
}

void SmokeTube::OnTube() {
    if (tubeModule) tubeModule->startLifetime = kSteadyLifetime;
}

void SmokeTube::OnFrame() {
    if (!tube || !playerPosition || !_playerController) return;
    distancePlayer =
        Vec2::Distance(tube->transform().Position(), playerPosition->transform().Position());
    // With `smokeArea` at 2.5, a distance of 2.4 slows the player and 2.6 counts as having left;
    // at exactly 2.5 neither branch runs and the state stays as it was.
    if (distancePlayer < smokeArea && smokePlayed) {
        walkeOnTube = true;
        // Written every frame inside the smoke, so crouching or standing up there changes the
        // speed at once.
        _playerController->SetPlayerSpeed(_playerController->IsCrouching() ? kSmokeCrouchSpeed
                                                                           : kSmokeSpeed);
        if (!soundPlayed && _smoke) {
            PlayEffect(_smoke, Fx::SmokeTube);
            soundPlayed = true;
        }
    } else if (distancePlayer > smokeArea && walkeOnTube) {
        // Cleared before the timer starts, or every further frame outside would start another one.
        walkeOnTube = false;
        StartSequence(StopTimer(kSettleSeconds));
        if (isMobile)
            // What the player walks at again on mobile, where nothing else writes it.
            _playerController->SetPlayerSpeed(_playerController->IsCrouching()
                                                  ? PlayerController::kCrouchSpeed
                                                  : PlayerController::kWalkSpeed);
        if (soundPlayed && _smoke) {
            StopEffect(_smoke, Fx::SmokeTube);
            soundPlayed = false;
        }
    }
}

Sequence SmokeTube::StopTimer(float seconds) {
    co_await Wait::Seconds(seconds);
    // OnFrame goes on updating `distancePlayer` during the wait, so this tests where the player is
    // now; one who has come back keeps the smoke playing.
    if (distancePlayer > smokeArea && smoke) smoke->Stop();
    smokePlayed = false;
    if (tubeAnimator) tubeAnimator->SetBool("tubeNormal", true);
}

}  // namespace vb
