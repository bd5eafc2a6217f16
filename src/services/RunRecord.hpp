#pragma once
// A run, measured: from a new game to the closing video, the game time spent
// on each floor and in all, the deaths, the coins picked up, the rounds fired
// and those that hit, the safes burst and how long each arena took to clear;
// and beside the run, the best time of each floor (its fastest visit from
// where it starts to a door out: the first of each run, or a floor replayed
// from the menu) and whether the game was ever finished. All of it is kept in
// "run.json" beside the save file (SettingsFile.hpp), never in the save:
// written at each change of scene after a floor was played, and as a run
// starts, an arena is cleared and the run ends.
//
// The clock counts game time only, on the floors, while no cutscene runs:
// the pause panel, the puzzles, the transitions and the videos stop it, so a
// run's figures depend only on how it was played and an input script
// replays them exactly. A death or a restart goes on with the visit it cut
// short. A floor replayed from the menu counts towards its best time only.
//
// Each engine owns one; it follows the scenes itself (its frame and scene
// hooks), and the game tells it what happened (Count, FloorLeft,
// ArenaCleared, StartRun, EndRun).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "services/SceneCatalogue.hpp"
#include "services/SettingsFile.hpp"

namespace vb {

enum class RunCounter { Deaths, Coins, RoundsFired, RoundsHit, SafesOpened };

struct RunFigures {
    static constexpr std::size_t kFloors = SceneCatalogue::kLastCode;
    static constexpr std::size_t kArenas = 4;
    static constexpr int kFirstArenaCode = 6;

    double seconds = 0.0;                     // on the floors, in all
    std::array<double, kFloors> floorSeconds{};  // by progress code, from 1
    std::array<double, kArenas> arenaSeconds{};  // arrival to the last enemy down; 0: not yet
    std::array<bool, kFloors> visited{};          // reached in this run
    int deaths = 0;
    int coins = 0;
    int roundsFired = 0;
    int roundsHit = 0;
    int safesOpened = 0;
    bool ended = false;  // the closing video was reached

    double Floor(int code) const;
    int Counter(RunCounter what) const;
    bool operator==(const RunFigures&) const = default;
};

class RunRecord : public System {
  public:
    explicit RunRecord(Engine& engine);
    static RunRecord& Get();

    void Frame() override;
    void SceneBuilt(Scene& scene) override;

    // A new game: every figure of the run back to 0.
    void StartRun();
    // The closing video: the run is over, and the game finished.
    void EndRun();
    void Count(RunCounter what, int amount = 1);
    // The player left the floor through a door: the visit's time may be its best.
    void FloorLeft();
    // The arena being visited has just been cleared.
    void ArenaCleared();

    const RunFigures& Run() const { return run_; }
    // The floor being visited (its progress code), or none off the floors.
    std::optional<int> Floor() const;
    // This visit of the floor so far.
    double VisitSeconds() const { return visit_; }
    std::optional<double> BestTime(int code) const;
    bool GameFinished() const { return finished_; }

    // Reads the file (at start-up): what cannot be used keeps its default, one log line each.
    void Load();
    // False when the file could not be written (told once in the log), and
    // before Load: nothing is written before the file was read.
    bool Save();
    Json ToJson() const;
    void FromJson(const Json& j, std::vector<std::string>& problems);

    static constexpr std::string_view kFileName = "run.json";

  private:
    bool Counting() const;

    RunFigures run_;
    std::array<std::optional<double>, RunFigures::kFloors> best_{};
    bool finished_ = false;
    int floor_ = 0;  // 0: not on a floor
    double visit_ = 0.0;
    bool left_ = false;   // through a door, the next scene not come yet
    bool timed_ = false;  // the visit began where the floor starts: it may be the best
    bool changed_ = false;  // since the file was last written
    SettingsFile file_;
};

// "12:04.5", or "1:02:03.4" past an hour: minutes, seconds and tenths.
std::string FormatRunTime(double seconds);

}  // namespace vb
