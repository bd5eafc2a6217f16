/*
 * Fills the list of floors from the run record and starts a replay of the one chosen. Show runs on
 * opening and again every frame, so times, buttons and note follow the record. Choosing a floor
 * sets starting_, which is not cleared again: from then on the page takes no other choice and does
 * not close.
 */
#include "frontend/FloorsPage.hpp"

#include "platform/ComponentRegistry.hpp"
#include "services/FloorReplay.hpp"
#include "services/GameManager.hpp"
#include "services/RunRecord.hpp"
#include "services/SaveSystem.hpp"
#include "session/RunFiguresView.hpp"

namespace vb {

VB_COMPONENT(FloorsPage);

// A save from before the record was kept may have finished the game too.
bool FloorsPage::Unlocked() {
    return RunRecord::Get().GameFinished() || SaveSystem::LocalData().boss01Dead;
}

void FloorsPage::Show() {
    const bool unlocked = Unlocked();
    for (std::size_t i = 0; i < floors.size(); ++i) {
        // The lists are bound separately and may be shorter than floors; a floor past the end of
        // one goes without that label or button.
        if (i < bestTimes.size()) {
            const std::optional<double> best = RunRecord::Get().BestTime(floors[i].code);
            RunFiguresView::Put(bestTimes[i], best ? std::optional(FormatRunTime(*best))
                                                   : std::nullopt);
        }
        if (i < playButtons.size())
            if (Button* button = playButtons[i].Get()) button->SetInteractable(unlocked && !starting_);
    }
    // The note belongs on screen exactly while the floors are locked, so its being active when
    // unlocked, or hidden when locked, means it must be switched.
    if (GameObject* note = lockedNote.Get(); note && note->ActiveSelf() == unlocked)
        note->SetActive(!unlocked);
}

void FloorsPage::ButtonFloors() {
    Open();
    Show();
}

void FloorsPage::ButtonXFloors() {
    if (!starting_) Close();
}

void FloorsPage::ButtonPlayFloor(int code) {
    // Tested here too, since the operation can be called without going through a disabled button.
    // A code not in the list does nothing.
    if (!Unlocked() || starting_) return;
    for (const FloorStart& floor : floors) {
        if (floor.code != code) continue;
        starting_ = true;
        Click(Fx::PlayButton);
        // PlayFloor takes the floor by value, so the coroutine keeps its own copy across the wait.
        StartSequence(PlayFloor(floor));
        return;
    }
}

// As the menu's own buttons: the click is heard before the floor loads.
Sequence FloorsPage::PlayFloor(FloorStart floor) {
    co_await Wait::Seconds(kButtonWait);
    GameManager& manager = *GameManager::Instance();
    manager.AudioManager()->StopBackgroundMusic();
    FloorReplay::Get().Start(floor.code, floor.spawn, manager.ChangePlatformManager()->IsPC());
}

}  // namespace vb
