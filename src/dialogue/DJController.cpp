/*
 * Fills in the DJ's steps of the talk flow that DialogueCharacter runs. The base calls SetUp at
 * start, FirstStepsOfInteract and then StartNode as a talk opens, and TalkEnded when it closes or
 * the player walks off. SetUp comes first because the later steps read the platform flags and the
 * sound source it finds.
 */
#include "dialogue/DJController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SceneCatalogue.hpp"

namespace vb {

VB_COMPONENT(DJController);

void DJController::SetUp() {
    DialogueCharacter::SetUp();
    isMobile = GameManager::Instance()->ChangePlatformManager()->IsMobile();
    if (GameObject* talkie = FindWithTag("AudioDJ"))
        _audioSourceTalkie = talkie->GetComponent<AudioSource>();
}

void DJController::SetWalkie(bool talking) {
    Animator* walkie = walkieTalkieAnimator.Get();
    if (!walkie) return;
    if (talking) {
        walkie->SetBool("WalkieAlert", false);
        walkie->SetBool("WalkieTalking", true);
    } else {
        walkie->SetBool("WalkieTalking", false);
        walkie->SetBool("WalkieAlert", true);
    }
}

void DJController::FirstStepsOfInteract() {
    SetWalkie(true);
    StartSequence(Vibrate());
    StopEffect(_audioSourceTalkieSinal, Fx::WalkieTalkieSignal);
    PlayEffect(_audioSourceTalkie, Fx::WalkieTalkieTalk);
}

Sequence DJController::Vibrate() {
    co_await Wait::Seconds(0.5f);
    // The setting is read after the wait, so turning vibration off within that half second still
    // prevents the buzz.
    if (SaveSystem::LocalData().vibrationEnabled && isMobile && _hapticFeedbackMan)
        _hapticFeedbackMan->HandheldVibrate();
}

std::string DJController::StartNode() const {
    if (!isPC && !isMobile) return {};
    // He has words for the first five floors only.
    const int code = ProgressCode();
    // In English on PC, code 3 gives "DJ_EN_", the scene's word, then "_PC"; codes 0 and 6 give an
    // empty name, so Act opens the panel but starts no node.
    if (code < 1 || code > 5) return {};
    return NodeName("DJ", SelectedLanguageCode(), SceneCatalogue::DialogueWord(code),
                    isPC ? "PC" : "Mobile");
}

void DJController::TalkEnded() {
    SetWalkie(false);
}

}  // namespace vb
