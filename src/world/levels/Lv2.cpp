/*
 * Runs two one-time cutscenes and keeps the room's objects in step with the save. OnStart attempts
 * the security-camera cutscene, while the computers cutscene waits for PlayCutsceneComputersPuzzle
 * to be called from outside. OnFrame then checks both for their end. Both are described by small
 * functions that build a OneTimeCutscene on demand, so starting and finishing work from the same
 * description.
 */
#include "world/levels/Lv2.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(Lv2);

void Lv2::Describe(Fields& f) {
    f("pivotHud", pivotHud)("_playerAnimator", _playerAnimator)("_cutComputersPuzzleMan",
                                                                _cutComputersPuzzleMan)(
        "cutComputersPuzzleObject", cutComputersPuzzleObject)("_cutCameraSecurityMan",
                                                              _cutCameraSecurityMan)(
        "cutCameraSecurityObject", cutCameraSecurityObject)("objects", objects)("picture", picture)(
        "key1", key1);
    f.Operation("PlayCutsceneComputersPuzzle", &Lv2::PlayCutsceneComputersPuzzle);
}

// The description is rebuilt on each call from the current references and holds nothing between
// frames; what must last lives in the manager or the save. Both conditions are the same test,
// puzzle solved and cutscene not yet passed.
OneTimeCutscene Lv2::ComputersPuzzle() const {
    // The pipe puzzle had the clock stopped; the cutscene takes the stop over
    // as the puzzle's panel closes, so the game stays still in between.
    return {.manager = _cutComputersPuzzleMan.Get(),
            .object = cutComputersPuzzleObject.Get(),
            .passed = &SaveData::cutComputersPuzzlePassed,
            .hideWhenPassed = false,
            .stopsClock = true,
            .startCondition =
                [](const SaveData& s) { return s.completePuzzle && !s.cutComputersPuzzlePassed; },
            .finishCondition =
                [](const SaveData& s) { return !s.cutComputersPuzzlePassed && s.completePuzzle; }};
}

// Nothing but the unset passed flag is asked for, so OnStart can try this on every arrival.
OneTimeCutscene Lv2::CameraSecurity() const {
    return {.manager = _cutCameraSecurityMan.Get(),
            .object = cutCameraSecurityObject.Get(),
            .passed = &SaveData::cutCameraSecurityPassed,
            .hideWhenPassed = true,
            .stopsClock = true,
            .startCondition = [](const SaveData& s) { return !s.cutCameraSecurityPassed; },
            .finishCondition = [](const SaveData& s) { return !s.cutCameraSecurityPassed; }};
}

void Lv2::PlayCutsceneComputersPuzzle() {
    ComputersPuzzle().Start(*this, pivotHud.Get(), _playerAnimator.Get());
}

void Lv2::OnStart() {
    // The animator has to be found before the cutscene is started below, because Start() is handed
    // it.
    if (GameObject* player = FindWithTag("Player"))
        _playerAnimator = player->GetComponent<Animator>();
    const SaveData& save = SaveSystem::LocalData();
    // A cutscene the game was left during stays shown until its first finish check.
    if (cutComputersPuzzleObject && !(save.completePuzzle && !save.cutComputersPuzzlePassed))
        cutComputersPuzzleObject->SetActive(false);
    CameraSecurity().Start(*this, pivotHud.Get(), _playerAnimator.Get());
}

void Lv2::OnFrame() {
    ShowKey();
    ComputersPuzzle().CheckFinish(pivotHud.Get());
    CameraSecurity().CheckFinish(pivotHud.Get());
}

void Lv2::ShowKey() {
    const SaveData& save = SaveSystem::LocalData();
    // Before the puzzle is solved, picture and key stay as the scene set them. Afterwards both are
    // set on every frame, which also covers a return to the room.
    if (save.completePuzzle) {
        if (picture) picture->transform().SetPosition(kPictureMoved);
        if (key1) key1->SetActive(!save.getKey);
    }
    // With getKey set and openLockedDoor not, the object shows; once the door is opened it goes,
    // though getKey is still set.
    if (!objects.empty() && objects[0]) objects[0]->SetActive(save.getKey && !save.openLockedDoor);
}

}  // namespace vb
