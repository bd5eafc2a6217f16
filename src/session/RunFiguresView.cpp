/*
 * Copies the run record's figures into the labels, on activation and on each frame. A figure that
 * does not exist yet travels as an empty optional, which Put turns into a locale key; Put also
 * skips labels that are already up to date.
 */
#include "session/RunFiguresView.hpp"

#include <cmath>

#include "platform/ComponentRegistry.hpp"
#include "services/RunRecord.hpp"

namespace vb {

VB_COMPONENT(RunFiguresView);

namespace {
std::optional<std::string> TimeOrNone(double seconds) {
    if (seconds <= 0.0) return std::nullopt;
    return FormatRunTime(seconds);
}
}  // namespace

void RunFiguresView::Put(const Ref<Text>& label, const std::optional<std::string>& value) {
    Text* text = label.Get();
    if (!text) return;
    // A locale key left from the empty state forces a write even when the text already matches the
    // value.
    if (!value) {
        if (text->localisationKey != kNoneKey) text->SetLocalisationKey(kNoneKey);
    } else if (text->text != *value || !text->localisationKey.empty()) {
        text->SetText(*value);
    }
}

void RunFiguresView::Show() {
    const RunRecord& record = RunRecord::Get();
    const RunFigures& run = record.Run();
    Put(totalTime, FormatRunTime(run.seconds));
    const std::optional<int> floor = record.Floor();
    Put(floorTime, floor ? std::optional(FormatRunTime(record.VisitSeconds())) : std::nullopt);
    const std::optional<double> best = floor ? record.BestTime(*floor) : std::nullopt;
    Put(floorBest, best ? std::optional(FormatRunTime(*best)) : std::nullopt);
    Put(deaths, std::to_string(run.deaths));
    Put(coins, std::to_string(run.coins));
    Put(roundsFired, std::to_string(run.roundsFired));
    // The hits, and their share of the rounds fired.
    const int share = run.roundsFired > 0
                          ? static_cast<int>(std::lround(100.0 * run.roundsHit / run.roundsFired))
                          : 0;
    // With 3 hits from 8 rounds, 37.5 rounds to 38 and the label reads "3 (38 %)"; before the
    // first shot the share stays 0, which avoids dividing by zero.
    Put(roundsHit, std::to_string(run.roundsHit) + " (" + std::to_string(share) + " %)");
    Put(safesOpened, std::to_string(run.safesOpened));
    // The shorter list ends the loop, so labels beyond the recorded floors are left untouched.
    for (std::size_t i = 0; i < floorTimes.size() && i < run.floorSeconds.size(); ++i)
        Put(floorTimes[i], TimeOrNone(run.floorSeconds[i]));
    for (std::size_t i = 0; i < arenaTimes.size() && i < run.arenaSeconds.size(); ++i)
        Put(arenaTimes[i], TimeOrNone(run.arenaSeconds[i]));
}

}  // namespace vb
