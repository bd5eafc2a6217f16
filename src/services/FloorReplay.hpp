#pragma once
// A floor played again from the menu's Floors page once the game is
// finished, without touching the story's progress.
//
// The floor starts on the save's state for it, with its fight back: the
// live record becomes a copy of the save whose progress code and spawn are
// the floor's, and whose arena or boss (on those floors) is not beaten yet.
// While it runs, the save file keeps the story as it was: every save writes
// the story's record with only the player's own fields (settings, wallet,
// skins; SaveData::KeepPlayersOwn) taken from the live one, so neither a door,
// a checkpoint, a key nor a crash mid-floor changes the progress. A death or
// a restart plays the floor again; leaving it through a door (Leave) or
// quitting to the menu ends the replay, and the live record is the story's
// again, with what the player won meanwhile.
//
// Each engine owns one.
#include <optional>
#include <string>

#include "platform/Engine.hpp"
#include "services/SaveData.hpp"

namespace vb {

class FloorReplay : public System {
  public:
    using System::System;
    ~FloorReplay() override;
    static FloorReplay& Get();

    // Loads the floor of the progress code, its player at `spawn`; false (and
    // nothing changes) for a code outside the floors.
    bool Start(int code, Vec2 spawn, bool isPC);
    bool Running() const { return story_.has_value(); }
    // The floor being replayed (its progress code).
    std::optional<int> Code() const;
    // Leaving the floor through a door: the replay ends in the menu.
    void Leave();

    void SceneBuilt(Scene& scene) override;

    // What the save file holds for a live record while a floor is replayed.
    SaveData Written(const SaveData& live) const;
    // A save's record as the floor of `code` starts from it.
    static SaveData FloorStart(const SaveData& save, int code, Vec2 spawn);

  private:
    void End();

    std::optional<SaveData> story_;
    int code_ = 0;
    std::string scene_;
};

}  // namespace vb
