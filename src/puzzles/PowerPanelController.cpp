/*
 * Switches the power panel between broken and repaired, with the saved repairedPowerPanel flag
 * deciding what a use does. When it is set, a use breaks the panel: lights, door, sparks and save
 * change together, and a timed sequence ends the sparks. When it is clear, a use opens the wire
 * puzzle, after telling WireTaskController to watch for completion.
 */
#include "puzzles/PowerPanelController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "puzzles/WireTaskController.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"
#include "session/GameController.hpp"

namespace vb {

VB_COMPONENT(PowerPanelController);

namespace {
constexpr float kSparkSeconds = 2.05f;
constexpr const char* kSparks = "brokenPanel";
}  // namespace

void PowerPanelController::Describe(Fields& f) {
    f("InteractButton", InteractButton)("interactionBalloonE", interactionBalloonE)(
        "wireConnectionPanel", wireConnectionPanel)("_wireTaskController", _wireTaskController)(
        "_powerPanelAnimator", _powerPanelAnimator)("_sparkleAnimator", _sparkleAnimator)(
        "_automaticDoorAnim", _automaticDoorAnim)("enteredTrigger", enteredTrigger)("isPC", isPC)(
        "_audioPainel", _audioPainel);
    f.Operation("Interaction", &PowerPanelController::Interaction);
}

void PowerPanelController::SwitchLights(Animator& animator, bool on) {
    animator.ResetTrigger(on ? "globalLightOff" : "globalLightOn");
    animator.SetTrigger(on ? "globalLightOn" : "globalLightOff");
}

void PowerPanelController::Created() {
    // The lights follow the save, so a panel repaired on an earlier visit starts lit.
    SwitchLights(*_powerPanelAnimator, SaveSystem::LocalData().repairedPowerPanel);
}

void PowerPanelController::Act() {
    if (SaveSystem::LocalData().repairedPowerPanel) {
        BreakPanel();
    } else {
        OpenPuzzle();
    }
}

// Not over the open panel: nothing else closes it.
void PowerPanelController::KeyPressed() {
    if (!wireConnectionPanel->ActiveSelf()) Act();
}

void PowerPanelController::BreakPanel() {
    // The timer can start ahead of the sparks because its first step is the wait: its switch-off
    // comes after the switch-on below.
    StartSequence(SparkTimer());
    _wireTaskController->SetTaskCompleted(false);
    SwitchLights(*_powerPanelAnimator, false);
    _automaticDoorAnim->SetBool("automaticDoorOpen", false);
    _sparkleAnimator->SetBool(kSparks, true);
    // Cleared before Save, so the broken state is what gets saved, and the next use opens the
    // puzzle.
    SaveSystem::LocalData().repairedPowerPanel = false;
    SaveSystem::Save();
    if (AudioSource* source = _audioPainel.Get())
        PlayEffect(source, Fx::PowerPanelUsed);
}

void PowerPanelController::OpenPuzzle() {
    if (GameController* game = GameController::Instance()) game->SetCanPause(false);
    // Sparks from a recent break may still be waiting on SparkTimer; here they go out before the
    // panel opens.
    _sparkleAnimator->SetBool(kSparks, false);
    _wireTaskController->WatchForCompletion();
    ShowPanel(*wireConnectionPanel, kClockStop, true);
}

Sequence PowerPanelController::SparkTimer() {
    co_await Wait::Seconds(kSparkSeconds);
    _sparkleAnimator->SetBool(kSparks, false);
}

}  // namespace vb
