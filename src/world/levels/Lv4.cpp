/*
 * Runs two one-time cutscenes and sets the floor's objects from the save. OnCreate records the
 * arrival, OnStart attempts the bomb-thrower cutscene, and PlayCutsceneWirePuzzle starts the
 * second one when called from outside. OnFrame checks each cutscene for its end and, between the
 * two checks, places the door, the card, the hint and the dead thrower. Those steps read the save
 * afresh, so they need no memory of earlier frames.
 */
#include "world/levels/Lv4.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(Lv4);

void Lv4::Describe(Fields& f) {
    f("blueCardPrefab1", blueCardPrefab1)("_cardBombermanController", _cardBombermanController)(
        "objects", objects)("_cutBombermanMan", _cutBombermanMan)(
        "cutBombermanObject", cutBombermanObject)("gridDoor", gridDoor)(
        "_cutWirePuzzleMan", _cutWirePuzzleMan)("cutWirePuzzleObject", cutWirePuzzleObject)(
        "pivotHud", pivotHud)("_playerAnimator", _playerAnimator);
    f.Operation("PlayCutsceneWirePuzzle", &Lv4::PlayCutsceneWirePuzzle);
}

// Starting also needs the power panel unrepaired, so a save with the panel already repaired does
// not qualify for this cutscene. Finishing asks just for the unset passed flag.
OneTimeCutscene Lv4::Bomberman() const {
    return {.manager = _cutBombermanMan.Get(),
            .object = cutBombermanObject.Get(),
            .passed = &SaveData::cutBombermanPassed,
            .hideWhenPassed = true,
            .stopsClock = true,
            .startCondition =
                [](const SaveData& s) { return !s.repairedPowerPanel && !s.cutBombermanPassed; },
            .finishCondition = [](const SaveData& s) { return !s.cutBombermanPassed; }};
}

// Start and finish share one test: panel repaired, cutscene not yet passed. The panel must
// therefore be marked repaired in the save before PlayCutsceneWirePuzzle is called.
OneTimeCutscene Lv4::WirePuzzle() const {
    return {.manager = _cutWirePuzzleMan.Get(),
            .object = cutWirePuzzleObject.Get(),
            .passed = &SaveData::cutWirePuzzlePassed,
            .hideWhenPassed = false,
            .stopsClock = true,
            .startCondition =
                [](const SaveData& s) { return s.repairedPowerPanel && !s.cutWirePuzzlePassed; },
            .finishCondition =
                [](const SaveData& s) { return s.repairedPowerPanel && !s.cutWirePuzzlePassed; }};
}

void Lv4::PlayCutsceneWirePuzzle() {
    WirePuzzle().Start(*this, pivotHud.Get(), _playerAnimator.Get());
}

void Lv4::OnCreate() {
    // Reaching this floor is what marks the laser floor passed.
    SaveData& save = SaveSystem::LocalData();
    // Lv3 reads this flag to decide whether its lasers follow the power panel. The test keeps
    // later visits from writing the save again.
    if (!save.passedLv3) {
        save.passedLv3 = true;
        SaveSystem::Save();
    }
}

void Lv4::OnStart() {
    if (GameObject* player = FindWithTag("Player"))
        _playerAnimator = player->GetComponent<Animator>();
    Bomberman().Start(*this, pivotHud.Get(), _playerAnimator.Get());
}

void Lv4::OnFrame() {
    // This check comes before PlaceGridDoor, which waits for the same cutscene's passed flag.
    Bomberman().CheckFinish(pivotHud.Get());
    PlaceGridDoor();
    ShowBlueCard();
    KeepBombermanDead();
    WirePuzzle().CheckFinish(pivotHud.Get());
}

void Lv4::PlaceGridDoor() {
    // Before the first cutscene has passed the door stays where the scene put it.
    const SaveData& save = SaveSystem::LocalData();
    if (!save.cutBombermanPassed || !gridDoor) return;
    // The two places differ in x alone: opening moves the door 2.44 units to the left, from -27.79
    // to -30.23.
    gridDoor->transform().SetPosition(save.repairedPowerPanel ? kGridDoorOpen : kGridDoorShut);
}

void Lv4::ShowBlueCard() {
    const SaveData& save = SaveSystem::LocalData();
    // The card shows from the thrower's death until it is picked up. From then on the hint below
    // takes its place, until openAutomaticDoor is set.
    if (blueCardPrefab1) blueCardPrefab1->SetActive(!save.getBlueCard && save.cardBombermanDied);
    if (!objects.empty() && objects[0])
        objects[0]->SetActive(save.getBlueCard && !save.openAutomaticDoor);
}

void Lv4::KeepBombermanDead() {
    CardBombermanController* thrower = _cardBombermanController.Get();
    // The death is asked for again on each frame until the thrower is pending destruction; that
    // last test stops further calls on an object about to go.
    if (!SaveSystem::LocalData().cardBombermanDied || !thrower || thrower->IsDestroyPending())
        return;
    // The life is zeroed first, so BombermanDeath() runs on a thrower with none left.
    thrower->bombermanLife = 0;
    thrower->BombermanDeath();
}

}  // namespace vb
