#pragma once
// The menu's Floors page: every floor of the bank with its best time, and,
// once the game has been finished, a button on each that plays that floor
// again from where the story first arrives on it, without touching the
// story's progress (FloorReplay.hpp). Before that a note says how to unlock
// them. The page starts hidden; the menu's Floors button opens it.
#include <vector>

#include "frontend/SettingsPage.hpp"
#include "platform/Fields.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace vb {

// Where a floor starts when it is played from the page.
struct FloorStart {
    int code = 1;  // its progress code
    Vec2 spawn{0.0f, 1.0f};

    void Describe(Fields& f) { f("code", code)("spawn", spawn); }
};

class FloorsPage : public SettingsPage {
  public:
    std::vector<FloorStart> floors;
    // One of each per floor, in the order of `floors`.
    std::vector<Ref<Text>> bestTimes;
    std::vector<Ref<Button>> playButtons;
    Ref<GameObject> lockedNote;  // shown until the game has been finished

    static constexpr float kButtonWait = 0.45f;  // the menu's

    void Describe(Fields& f) override {
        f("_audioSourceButton", _audioSourceButton)("floors", floors)("bestTimes", bestTimes)(
            "playButtons", playButtons)("lockedNote", lockedNote);
        f.Operation("ButtonFloors", &FloorsPage::ButtonFloors)
            .Operation("ButtonXFloors", &FloorsPage::ButtonXFloors)
            .Operation("ButtonPlayFloor", &FloorsPage::ButtonPlayFloor);
    }
    void OnActivated() override { Show(); }
    void OnFrame() override { Show(); }

    void ButtonFloors();
    void ButtonXFloors();
    // Plays the floor of this progress code, after the menu's wait.
    void ButtonPlayFloor(int code);

    // Floors can be played again once the game has been finished.
    static bool Unlocked();

  private:
    void Show();
    Sequence PlayFloor(FloorStart floor);
    bool starting_ = false;
};

}  // namespace vb
