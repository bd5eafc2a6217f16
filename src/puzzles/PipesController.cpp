#include "puzzles/PipesController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"
#include "session/GameController.hpp"

namespace vb {

VB_COMPONENT(PipesController);
VB_UNIQUE_IN_SCENE(PipesController);

namespace {
constexpr const char* kHacked = "isHacked";
}  // namespace

void PipesController::Describe(Fields& f) {
    f("pipesObject", pipesObject)("pipesHolder", pipesHolder)("_lv2", _lv2)(
        "_computerController", _computerController)("computerPuzzlePanel", computerPuzzlePanel)(
        "_computerScreen", _computerScreen)("totalPipes", totalPipes)(
        "correctedPipes", correctedPipes)("delay", delay)("_audioSourceButton", _audioSourceButton)(
        "isMobile", isMobile);
}

void PipesController::OnStart() {
    isMobile = GameManager::Instance()->ChangePlatformManager()->IsMobile();
    _computerController = FindObjectOfType<ComputerController>();
    if (!_lv2) _lv2 = FindObjectOfType<Lv2>();
    if (GameObject* source = FindWithTag("AudioSource"))
        _audioSourceButton = source->GetComponent<AudioSource>();
    totalPipes = static_cast<int>(pipesHolder->Children().size());
    // A computer hacked on an earlier visit still shows it.
    if (SaveSystem::LocalData().completePuzzle) _computerScreen->SetBool(kHacked, true);
}

void PipesController::CorrectMove() {
    ++correctedPipes;
    if (correctedPipes == totalPipes) StartSequence(Victory());
}

Sequence PipesController::Victory() {
    if (AudioSource* source = _audioSourceButton.Get())
        PlayEffect(source, Fx::PipePuzzleSolved);
    pipesObject->SetActive(false);
    _computerScreen->SetBool(kHacked, true);
    co_await Wait::RealSeconds(delay);
    InteractionArea::ShowPanel(*computerPuzzlePanel, ComputerController::kClockStop, false);
    // The button goes on mobile, and on PC the balloon with it: a solved
    // computer offers nothing, even to a player still standing at it.
    if (ComputerController* computer = _computerController.Get()) computer->PuzzleSolved();
    SaveSystem::LocalData().completePuzzle = true;
    SaveSystem::Save();
    // The cutscene stops the clock in the same frame and gives it and the
    // pause back when it ends; a floor without its level script runs on.
    if (Lv2* level = _lv2.Get()) {
        level->PlayCutsceneComputersPuzzle();
    } else if (GameController* game = GameController::Instance()) {
        game->SetCanPause(true);
    }
}

}  // namespace vb
