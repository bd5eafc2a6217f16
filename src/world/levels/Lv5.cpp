/*
 * Ties the arenas' results to the vault's objects, its panel and the final-vault cutscene.
 * OnCreate may mark all arenas completed and OnStart shows the cleared ones. The panel's buttons
 * open and close it, and the final-vault button runs a short sequence that closes the panel and
 * starts the cutscene. OnFrame checks for the cutscene's end, keeps the door open after it and
 * holds the clock while the panel is active. Opening the panel takes the right to pause away, so
 * the ways out of it have to mind giving that back.
 */
#include "world/levels/Lv5.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"
#include "session/GameController.hpp"
#include "session/InteractionArea.hpp"

namespace vb {

VB_COMPONENT(Lv5);

namespace {
// Pointers to the save's flags, indexed from 0, so that loops can go over the arenas: entry 2 is
// arena 3. Raising kArenas without adding entries here would leave null member pointers at the
// end.
constexpr bool SaveData::*kArenaCompleted[Lv5::kArenas] = {
    &SaveData::arena1Completed, &SaveData::arena2Completed, &SaveData::arena3Completed,
    &SaveData::arena4Completed};

// Does nothing when there is no GameController.
void SetCanPause(bool canPause) {
    if (GameController* game = GameController::Instance()) game->SetCanPause(canPause);
}
}  // namespace

void Lv5::Describe(Fields& f) {
    f("arenasPanel", arenasPanel)("arenaMiniatures", arenaMiniatures)(
        "arenaGridDoors", arenaGridDoors)("enemiesArenasAlive", enemiesArenasAlive)(
        "enemiesArenasDead", enemiesArenasDead)("_audioSourceButton", _audioSourceButton)(
        "_cutsceneFinalVaultMan", _cutsceneFinalVaultMan)("cutsceneFinalVault", cutsceneFinalVault)(
        "pivotHud", pivotHud)("_finalVaultDoorAnim", _finalVaultDoorAnim)(
        "finalVaultOpenLightCut", finalVaultOpenLightCut)("endDemoPanel", endDemoPanel)(
        "_finalVaultButtonAnim", _finalVaultButtonAnim)("openArenasPanel", openArenasPanel)(
        "finalButton", finalButton);
    f.Operation("ArenasPanelButton", &Lv5::ArenasPanelButton)
        .Operation("XArenasPanelButton", &Lv5::XArenasPanelButton)
        .Operation("FinalVaultButton", &Lv5::FinalVaultButton)
        .Operation("XEndDemoPanelButton", &Lv5::XEndDemoPanelButton)
        .Operation("OpenURL", &Lv5::OpenURL);
}

// The only place that marks every arena cleared: the first return after the fourth.
void Lv5::OnCreate() {
    SaveData& save = SaveSystem::LocalData();
    // Once the flag is set the arenas are not looked at again and nothing more is saved.
    if (save.arenasCompleted) return;
    // The first arena not cleared ends the method: with 1, 2 and 3 cleared but not 4, the save
    // stays as it was.
    for (bool SaveData::*completed : kArenaCompleted)
        if (!(save.*completed)) return;
    save.arenasCompleted = true;
    SaveSystem::Save();
}

void Lv5::OnStart() {
    const SaveData& save = SaveSystem::LocalData();
    // The index binds tighter than .*, so this picks the arena's member pointer first and then
    // reads that flag from the save.
    for (int arena = 0; arena < kArenas; ++arena)
        if (save.*kArenaCompleted[arena]) ShowArena(arena);
}

void Lv5::ShowArena(int arena) {
    Show(arenaGridDoors, arena, true);
    Show(arenaMiniatures, arena, true);
    // The uncleared pictures sit kArenas places further on: for arena index 2, picture 2 is shown
    // and picture 6 hidden.
    Show(arenaMiniatures, arena + kArenas, false);
    Show(enemiesArenasAlive, arena, false);
    Show(enemiesArenasDead, arena, true);
}

void Lv5::OnFrame() {
    // The light goes off when the check reports the cutscene's end.
    if (FinalVaultCutscene().CheckFinish(pivotHud.Get())) Show(finalVaultOpenLightCut, false);
    // Read from the save rather than from the check above, so the door also stands open on later
    // visits.
    if (SaveSystem::LocalData().cutFinalVaultPassed && _finalVaultDoorAnim)
        _finalVaultDoorAnim->SetBool("isOpen", true);
    // The game stays stopped while the panel is open, whoever opened it.
    if (arenasPanel && arenasPanel->ActiveSelf()) ShowArenasPanel(true);
}

OneTimeCutscene Lv5::FinalVaultCutscene() const {
    return {.manager = _cutsceneFinalVaultMan.Get(),
            .object = cutsceneFinalVault.Get(),
            .passed = &SaveData::cutFinalVaultPassed,
            .hideWhenPassed = false,
            .stopsClock = true,
            .startCondition =
                [](const SaveData& s) { return s.arenasCompleted && !s.cutFinalVaultPassed; },
            .finishCondition =
                [](const SaveData& s) {
                    return s.arenasCompleted && s.finalVaultButtonActivated &&
                           !s.cutFinalVaultPassed;
                }};
}

void Lv5::ShowArenasPanel(bool shown) {
    // The flag follows the request even when no panel is assigned. The right to pause is not
    // touched here; callers see to it.
    openArenasPanel = shown;
    if (arenasPanel) InteractionArea::ShowPanel(*arenasPanel, kClockStop, shown);
}

// The plate's button: a use of the plate, under the plate's rule.
void Lv5::ArenasPanelButton() {
    // A refused use returns before anything changes, so the pause stays available.
    if (!InteractionArea::GameAllowsUse(ArenasPanelStop())) return;
    SetCanPause(false);
    ShowArenasPanel(true);
    // The button's opening animation is played just when all arenas are completed, the same
    // condition FinalVaultButton asks for.
    if (SaveSystem::LocalData().arenasCompleted && _finalVaultButtonAnim)
        _finalVaultButtonAnim->Play("Button_Open");
}

void Lv5::CloseArenasPanel() {
    // Gives back what ArenasPanelButton took away.
    SetCanPause(true);
    ShowArenasPanel(false);
}

void Lv5::XArenasPanelButton() {
    CloseArenasPanel();
    PlayEffect(_audioSourceButton, Fx::Click);
}

void Lv5::FinalVaultButton() {
    const SaveData& save = SaveSystem::LocalData();
    // Until every arena is completed a press does nothing, not even a sound.
    if (!save.arenasCompleted) return;
    PlayEffect(finalButton, Fx::FinalVaultButton);
    // After the cutscene has passed, its start condition no longer holds, and PressFinalVault
    // closes the panel without restoring the pause. A repeat press therefore gives it back here.
    if (save.cutFinalVaultPassed) SetCanPause(true);
    if (_finalVaultButtonAnim) _finalVaultButtonAnim->SetTrigger("Pressed");
    StartSequence(PressFinalVault());
}

// The press shows on the panel before it closes and the cutscene takes over.
Sequence Lv5::PressFinalVault() {
    // The wait counts real seconds because the open panel holds the game clock stopped.
    co_await Wait::RealSeconds(kButtonWait);
    // No wait stands between closing the panel, starting the cutscene and setting the flag, so no
    // frame runs in between. The flag can come after the start because the start condition does
    // not read it.
    ShowArenasPanel(false);
    StartFinalVaultCutscene();
    SaveSystem::LocalData().finalVaultButtonActivated = true;
    SaveSystem::Save();
}

// Unlike the floors' cutscenes, this one leaves the player's look alone.
void Lv5::StartFinalVaultCutscene() {
    FinalVaultCutscene().Start(*this, pivotHud.Get(), nullptr);
}

// Whatever shows the panel stops the clock in the panel's name; its X lets go.
void Lv5::XEndDemoPanelButton() {
    // This panel has a stop name of its own, so closing it does not let go of the arenas panel's
    // stop.
    if (endDemoPanel) InteractionArea::ShowPanel(*endDemoPanel, kEndDemoStop, false);
}

void Lv5::OpenURL(const std::string& link) {
    Application::OpenURL(link);
}

}  // namespace vb
