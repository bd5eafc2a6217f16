/*
 * Plays the fountain's effect when it is used. Created looks up a shared audio source by tag; Act
 * then plays the sound through it and fires the animator's trigger. Each half is skipped on its
 * own when its reference is unset, so a silent fountain still bubbles.
 */
#include "world/props/DrinkingFountainController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/GameManager.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(DrinkingFountainController);

void DrinkingFountainController::Describe(Fields& f) {
    f("InteractButton", InteractButton)("interactionBalloonE", interactionBalloonE)(
        "_drinkingFountainAnim", _drinkingFountainAnim)("enteredTrigger", enteredTrigger);
    f.Operation("Interaction", &DrinkingFountainController::Interaction);
}

void DrinkingFountainController::Created() {
    if (GameObject* shared = FindWithTag("AudioSource"))
        _audioSourceBubble = shared->GetComponent<AudioSource>();
}

void DrinkingFountainController::Act() {
    if (_audioSourceBubble)
        PlayEffect(_audioSourceBubble, Fx::DrinkingFountain);
    if (_drinkingFountainAnim) _drinkingFountainAnim->SetTrigger("bubbles");
}

}  // namespace vb
