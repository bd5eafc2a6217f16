/*
 * Plays a cleaner's reaction to being spoken to: the first steps stop the sweeping and change her
 * animation, the later steps scream once. Subclasses supply the animator, sound, delay and floor.
 */
#include "dialogue/CleanerController.hpp"

namespace vb {

void CleanerController::DescribeCleaner(Fields& f, const char* animatorField) {
    DescribeCharacter(f, "dialoguePanel", "buttonInteract");
    f(animatorField, CleanerAnimator())("audioController", audioController)(
        "audioScareCleaner", audioScareCleaner)("_audioSweeping", _audioSweeping);
}

void CleanerController::FirstStepsOfInteract() {
    StopEffect(_audioSweeping, Fx::CleanerSweeping);
    // Never set back: after the first talk she stays put and sweeps no more.
    if (Animator* cleaner = CleanerAnimator().Get()) cleaner->SetBool("CleanerInteract", true);
}

void CleanerController::LaterStepsOfInteract() {
    if (audioController) return;
    if (ScareDelay() > 0.0f)
        StartSequence(ScareLater());
    else
        PlayEffect(audioScareCleaner, ScareEffect());
    // Set while a delayed scream may still be waiting, so talking again within Cleaner1's 0.45
    // seconds does not queue a second one.
    audioController = true;
}

Sequence CleanerController::ScareLater() {
    co_await Wait::Seconds(ScareDelay());
    PlayEffect(audioScareCleaner, ScareEffect());
}

std::string CleanerController::StartNode() const {
    // Cleaner1 has a node only at progress code 4 and Cleaner2 only at 5; otherwise the name is
    // empty.
    if (ProgressCode() != FloorCode()) return {};
    return NodeName(Speaker(), SelectedLanguageCode(), Floor());
}

}  // namespace vb
