/*
 * Measures play by adding frame time to the current visit and, outside a replay, to the run's
 * totals as well. Each scene built decides whether a visit goes on or a new one begins, and
 * whether it may set a best time; leaving through a door then compares it. Changes gather in
 * memory behind a flag and reach the file at the next scene or at a run's turning points. The file
 * must be loaded first, since saving is refused until then.
 */
#include "services/RunRecord.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "services/FloorReplay.hpp"
#include "services/LevelSession.hpp"

namespace vb {

// SceneBuilt asks Counting(), so a replay that this scene ends must already be over by the time
// the record's turn comes.
VB_SYSTEM(RunRecord, 7);

namespace {
// In the order of RunCounter, whose values index this list. The names are also the keys in the
// file, so a renamed one no longer finds its saved figure.
constexpr const char* kCounterNames[] = {"deaths", "coins", "roundsFired", "roundsHit",
                                         "safesOpened"};

int& CounterOf(RunFigures& run, RunCounter what) {
    switch (what) {
        case RunCounter::Deaths:
            return run.deaths;
        case RunCounter::Coins:
            return run.coins;
        case RunCounter::RoundsFired:
            return run.roundsFired;
        case RunCounter::RoundsHit:
            return run.roundsHit;
        case RunCounter::SafesOpened:
            return run.safesOpened;
    }
    return run.deaths;
}

bool IsTime(const Json& j) {
    return j.is_number() && std::isfinite(j.get<double>()) && j.get<double>() >= 0.0;
}

// Reads a list of times into `out`; anything but a time, or a list of the wrong length,
// keeps what `out` held.
template <std::size_t N>
bool ReadTimes(const Json& j, std::array<double, N>& out) {
    if (!j.is_array() || j.size() != N) return false;
    // Every entry is checked before the first is copied, so a bad one late in the list cannot
    // leave `out` half replaced.
    for (const Json& t : j)
        if (!IsTime(t)) return false;
    for (std::size_t i = 0; i < N; ++i) out[i] = j[i].get<double>();
    return true;
}
}  // namespace

double RunFigures::Floor(int code) const {
    if (code < 1 || code > static_cast<int>(kFloors)) return 0.0;
    return floorSeconds[static_cast<std::size_t>(code - 1)];
}

int RunFigures::Counter(RunCounter what) const {
    // The cast lets one switch serve both reading and writing; the reference is only read here, so
    // a const record stays unchanged.
    return CounterOf(const_cast<RunFigures&>(*this), what);
}

RunRecord::RunRecord(Engine& engine)
    : System(engine), file_(kFileName, "run's figures", "they start again from nothing") {}

RunRecord& RunRecord::Get() {
    return Engine::Current().GetSystem<RunRecord>();
}

std::optional<int> RunRecord::Floor() const {
    return floor_ > 0 ? std::optional<int>(floor_) : std::nullopt;
}

std::optional<double> RunRecord::BestTime(int code) const {
    if (code < 1 || code > static_cast<int>(RunFigures::kFloors)) return std::nullopt;
    return best_[static_cast<std::size_t>(code - 1)];
}

bool RunRecord::Counting() const {
    return !engine_.GetSystem<FloorReplay>().Running();
}

// Game time on a floor, while no cutscene runs: a stopped clock adds nothing.
void RunRecord::Frame() {
    if (floor_ == 0 || left_) return;
    const LevelSession* session = LevelSession::Current();
    if (!session || session->RunningCutscene()) return;
    const double dt = Time::DeltaTime();
    // The visit grows before the Counting() test because a replay needs its time for the best,
    // while the run's totals below must not move.
    visit_ += dt;
    if (!Counting() || dt <= 0.0) return;
    changed_ = true;
    run_.seconds += dt;
    run_.floorSeconds[static_cast<std::size_t>(floor_ - 1)] += dt;
}

// A floor loaded over itself (a death, a restart) goes on with the same visit.
// Only a visit from where the floor starts may be its best: the run's first
// on each floor, or a replay; the story's later visits come in by other doors.
void RunRecord::SceneBuilt(Scene& scene) {
    const int code = SceneCatalogue::CodeOf(scene.Name()).value_or(0);
    // Code 0 stands for a scene that is no floor; it resets the visit each time, even when the
    // last scene was none either.
    if (code == 0 || code != floor_) {
        visit_ = 0.0;
        timed_ = false;
        if (code != 0) {
            bool& visited = run_.visited[static_cast<std::size_t>(code - 1)];
            // Must be decided before `visited` is raised, or a first visit would never be timed.
            // Floor 3 reached first finds visited[2] false and is timed; coming back to it from
            // floor 4 in the same run finds it true and is not.
            timed_ = !Counting() || !visited;
            if (Counting() && !visited) {
                visited = true;
                changed_ = true;
            }
        }
    }
    floor_ = code;
    left_ = false;
    // Written at each change of scene that brought something new: a crash costs
    // at most the floor being played.
    if (changed_) Save();
}

void RunRecord::StartRun() {
    // Only the run is cleared: best times and the finished flag belong to the player across runs.
    run_ = {};
    visit_ = 0.0;
    Save();
}

void RunRecord::EndRun() {
    // A replay cannot mark the story's run as ended, but a run that already ended stays so.
    if (!run_.ended) run_.ended = Counting();
    finished_ = true;
    Save();
}

void RunRecord::Count(RunCounter what, int amount) {
    // Events off the floors or during a replay are dropped. The rest wait in memory for the next
    // save.
    if (!Counting() || floor_ == 0) return;
    CounterOf(run_, what) += amount;
    changed_ = true;
}

// The visit ends here: the frames until the next scene count no more.
void RunRecord::FloorLeft() {
    if (floor_ == 0 || left_) return;
    left_ = true;
    // An untimed visit still stops its clock above, but leaves the best time alone.
    if (!timed_) return;
    std::optional<double>& best = best_[static_cast<std::size_t>(floor_ - 1)];
    if (!best || visit_ < *best) best = visit_;
    changed_ = true;  // written as the next scene comes, a frame or so later
}

void RunRecord::ArenaCleared() {
    // Floors 6 to 9 give arenas 0 to 3. Floor 10 gives 4 and no floor gives -6, and both are
    // turned away below.
    const int arena = floor_ - RunFigures::kFirstArenaCode;
    if (!Counting() || arena < 0 || arena >= static_cast<int>(RunFigures::kArenas)) return;
    run_.arenaSeconds[static_cast<std::size_t>(arena)] = visit_;
    Save();
}

Json RunRecord::ToJson() const {
    Json run = {{"seconds", run_.seconds},
                {"floors", run_.floorSeconds},
                {"visited", run_.visited},
                {"arenas", run_.arenaSeconds},
                {"ended", run_.ended}};
    for (std::size_t i = 0; i < std::size(kCounterNames); ++i)
        run[kCounterNames[i]] = run_.Counter(static_cast<RunCounter>(i));
    Json best = Json::object();
    // Best times are keyed by the scene's base name, and a floor without one gets no key, so it
    // reads back as having none.
    for (const ProgressScene& scene : SceneCatalogue::All())
        if (const std::optional<double> t = BestTime(scene.code))
            best[std::string(scene.baseName)] = *t;
    return {{"version", 1}, {"run", run}, {"best", best}, {"finished", finished_}};
}

// Reads over the figures already held: a missing key is passed over in silence, while an unusable
// one is named in `problems` and the rest is still read.
void RunRecord::FromJson(const Json& j, std::vector<std::string>& problems) {
    const auto bad = [&](const std::string& key) {
        problems.push_back("\"" + key + "\" cannot be used and is left out");
    };
    if (j.contains("finished")) {
        if (j["finished"].is_boolean()) finished_ = j["finished"].get<bool>();
        else bad("finished");
    }
    if (j.contains("best")) {
        if (!j["best"].is_object()) bad("best");
        else
            for (const auto& [name, time] : j["best"].items()) {
                const auto scene = std::find_if(
                    SceneCatalogue::All().begin(), SceneCatalogue::All().end(),
                    [&](const ProgressScene& s) { return s.baseName == name; });
                if (scene == SceneCatalogue::All().end() || !IsTime(time)) {
                    bad("best/" + name);
                    continue;
                }
                best_[static_cast<std::size_t>(scene->code - 1)] = time.get<double>();
            }
    }
    if (!j.contains("run")) return;
    const Json& run = j["run"];
    // By now the best times and the finished flag have been read, so an unusable run does not cost
    // them.
    if (!run.is_object()) return bad("run");
    if (run.contains("seconds")) {
        if (IsTime(run["seconds"])) run_.seconds = run["seconds"].get<double>();
        else bad("run/seconds");
    }
    if (run.contains("floors") && !ReadTimes(run["floors"], run_.floorSeconds)) bad("run/floors");
    if (run.contains("arenas") && !ReadTimes(run["arenas"], run_.arenaSeconds)) bad("run/arenas");
    if (run.contains("visited")) {
        const Json& v = run["visited"];
        if (v.is_array() && v.size() == run_.visited.size() &&
            std::all_of(v.begin(), v.end(), [](const Json& b) { return b.is_boolean(); }))
            for (std::size_t i = 0; i < run_.visited.size(); ++i) run_.visited[i] = v[i].get<bool>();
        else
            bad("run/visited");
    }
    if (run.contains("ended")) {
        if (run["ended"].is_boolean()) run_.ended = run["ended"].get<bool>();
        else bad("run/ended");
    }
    for (std::size_t i = 0; i < std::size(kCounterNames); ++i) {
        if (!run.contains(kCounterNames[i])) continue;
        const Json& n = run[kCounterNames[i]];
        // The range is tested as long long before narrowing: 2147483648 is refused here instead of
        // turning into some other int.
        if (n.is_number_integer() && n.get<long long>() >= 0 &&
            n.get<long long>() <= std::numeric_limits<int>::max())
            CounterOf(run_, static_cast<RunCounter>(i)) = n.get<int>();
        else
            bad(std::string("run/") + kCounterNames[i]);
    }
}

void RunRecord::Load() {
    // FromJson leaves out what it cannot use, so the defaults have to be in place before it runs.
    run_ = {};
    best_ = {};
    finished_ = false;
    file_.Load([this](const Json& j, std::vector<std::string>& problems) { FromJson(j, problems); });
}

bool RunRecord::Save() {
    // After a failed write `changed_` stays as it was, so changes still pending are tried again at
    // the next scene.
    if (!file_.Loaded() || !file_.Write(ToJson())) return false;
    changed_ = false;
    return true;
}

std::string FormatRunTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    // Tenths are cut, not rounded: 3599.96 becomes 35999 tenths and shows as 59:59.9, not an hour.
    // The small addition keeps a sum of frame times that falls a hair under a whole tenth, such as
    // 0.7999999999, from losing that tenth.
    const long long tenths = std::llround(std::floor(seconds * 10.0 + 1e-6));
    const long long h = tenths / 36000, m = tenths / 600 % 60, s = tenths / 10 % 60, t = tenths % 10;
    char out[40];
    if (h > 0)
        std::snprintf(out, sizeof out, "%lld:%02lld:%02lld.%lld", h, m, s, t);
    else
        std::snprintf(out, sizeof out, "%lld:%02lld.%lld", m, s, t);
    return out;
}

}  // namespace vb
