/*
 * Deals colours to the wire ends when the scene is made, then runs one watcher sequence that polls
 * the right ends until all are linked. The wires write CurrentDraggedWire and CurrentHoveredWire
 * here, which makes this object the meeting point of a drag. WatchForCompletion starts the
 * watcher, ButtonX stops it, and CompleteTask ends it by setting repairedPowerPanel in the save,
 * the flag its loop tests.
 */
#include "puzzles/WireTaskController.hpp"

#include <algorithm>

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Random.hpp"
#include "puzzles/PowerPanelController.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"
#include "session/GameController.hpp"

namespace vb {

VB_COMPONENT(WireTaskController);
VB_UNIQUE_IN_SCENE(WireTaskController);

namespace {
}

void WireTaskController::Describe(Fields& f) {
    f("isTaskCompleted", isTaskCompleted)("delay", delay)("CurrentDraggedWire", CurrentDraggedWire)(
        "CurrentHoveredWire", CurrentHoveredWire)("_wireColors", _wireColors)(
        "_leftWires", _leftWires)("_rightWires", _rightWires)("_availableColors", _availableColors)(
        "_availableLeftWireIndex", _availableLeftWireIndex)("_availableRightWireIndex",
                                                            _availableRightWireIndex)(
        "wireConnectionPanel", wireConnectionPanel)("_powerPanelAnimator", _powerPanelAnimator)(
        "_automaticDoorAnim", _automaticDoorAnim)("_lv4", _lv4)("_powerPanel", _powerPanel);
    f.Operation("ButtonX", &WireTaskController::ButtonX);
}

void WireTaskController::OnCreate() {
    AssignColors();
}

void WireTaskController::OnStart() {
    if (!_lv4) _lv4 = FindObjectOfType<Lv4>();
}

// The panel is switched on for the while, so that every end has found its
// image and canvas before it is given a colour.
void WireTaskController::AssignColors() {
    wireConnectionPanel->SetActive(true);
    // Colours are drawn from a copy, so _wireColors stays whole.
    _availableColors = _wireColors;
    _availableLeftWireIndex.clear();
    _availableRightWireIndex.clear();
    for (int i = 0; i < static_cast<int>(_leftWires.size()); ++i)
        _availableLeftWireIndex.push_back(i);
    for (int i = 0; i < static_cast<int>(_rightWires.size()); ++i)
        _availableRightWireIndex.push_back(i);
    const auto draw = [](const auto& list) {
        return Random::Range(0, static_cast<int>(list.size()));
    };
    // Each round uses up one colour, one left end and one right end, so the shortest list sets the
    // number of pairs: five colours with four ends a side give four pairs and leave one colour
    // over. The test also keeps draw from being given an empty list.
    while (!_availableColors.empty() && !_availableLeftWireIndex.empty() &&
           !_availableRightWireIndex.empty()) {
        const int colorPick = draw(_availableColors);
        const int leftPick = draw(_availableLeftWireIndex);
        const int rightPick = draw(_availableRightWireIndex);
        const Color color = _availableColors[static_cast<std::size_t>(colorPick)];
        // A pick is a place in the list of free ends, not the end's own number: with {0, 2, 3}
        // left, a pick of 1 means end 2.
        const auto left =
            static_cast<std::size_t>(_availableLeftWireIndex[static_cast<std::size_t>(leftPick)]);
        const auto right =
            static_cast<std::size_t>(_availableRightWireIndex[static_cast<std::size_t>(rightPick)]);
        _leftWires[left]->SetColor(color);
        _rightWires[right]->SetColor(color);
        // The first equal entry goes, so a colour listed twice can still serve two pairs.
        _availableColors.erase(std::find(_availableColors.begin(), _availableColors.end(), color));
        _availableLeftWireIndex.erase(_availableLeftWireIndex.begin() + leftPick);
        _availableRightWireIndex.erase(_availableRightWireIndex.begin() + rightPick);
    }
    wireConnectionPanel->SetActive(false);
}

void WireTaskController::WatchForCompletion() {
    if (watcher_.Running()) return;
    watcher_ = StartSequence(CheckTaskCompletion());
}

Sequence WireTaskController::CheckTaskCompletion() {
    while (!SaveSystem::LocalData().repairedPowerPanel) {
        // A link raises the flag on both ends, so counting the right side is enough. With no right
        // ends 0 >= 0 holds and the task completes.
        if (ConnectedRightWires() >= static_cast<int>(_rightWires.size())) {
            isTaskCompleted = true;
            // Real time runs on while the game clock stands still.
            co_await Wait::RealSeconds(delay);
            CompleteTask();
        }
        // Without this pause the loop would spin inside one frame and the game would hang.
        co_await Wait::NextFrame();
    }
}

void WireTaskController::ButtonX() {
    // This also drops a delay already under way. The next WatchForCompletion starts a fresh
    // watcher, which waits the full delay again.
    StopSequence(watcher_);
    // Both marks of the drag fall together: a raised _isDragStarted would keep the line on the
    // pointer and let a late OnEndDrag still link.
    if (Wire* dragged = CurrentDraggedWire.Get()) dragged->_isDragStarted = false;
    CurrentDraggedWire = nullptr;
    InteractionArea::ShowPanel(*wireConnectionPanel, PowerPanelController::kClockStop, false);
    if (GameController* game = GameController::Instance()) game->SetCanPause(true);
}

int WireTaskController::ConnectedRightWires() const {
    return static_cast<int>(std::count_if(_rightWires.begin(), _rightWires.end(),
                                          [](const Ref<Wire>& w) { return w->IsSuccess(); }));
}

void WireTaskController::CompleteTask() {
    for (const Ref<Wire>& wire : _leftWires) wire->ClearConnection();
    for (const Ref<Wire>& wire : _rightWires) wire->ClearConnection();
    InteractionArea::ShowPanel(*wireConnectionPanel, PowerPanelController::kClockStop, false);
    SaveData& save = SaveSystem::LocalData();
    // Set before Save so that it is written; it also ends the watcher's loop.
    save.repairedPowerPanel = true;
    SaveSystem::Save();
    if (AudioSource* source = _powerPanel.Get())
        PlayEffect(source, Fx::WireTaskCompleted);
    PowerPanelController::SwitchLights(*_powerPanelAnimator, true);
    if (save.openAutomaticDoor) _automaticDoorAnim->SetBool("automaticDoorOpen", true);
    // The first repair plays the floor's cutscene, which stops the clock again
    // in this same frame and gives the pause back at its end; later ones (and
    // a floor without its level script) give it back here.
    Lv4* level = _lv4.Get();
    if (level) level->PlayCutsceneWirePuzzle();
    if (save.cutWirePuzzlePassed || !level)
        if (GameController* game = GameController::Instance()) game->SetCanPause(true);
}

}  // namespace vb
