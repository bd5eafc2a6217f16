#pragma once
// Shows the run's figures (RunRecord.hpp) in the texts the scene gives it,
// every frame it is live: the pause panel's cards and the results card after
// the closing video. Any text may be left out. Times read "12:04.5"; a
// figure not reached yet (a floor not visited, an arena not cleared, no best
// time) reads the locale tables' "run.none" (a dash).
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/ui/Text.hpp"

namespace vb {

class RunFiguresView : public Component {
  public:
    Ref<Text> totalTime;   // the run's time on the floors
    Ref<Text> floorTime;   // this visit of the floor
    Ref<Text> floorBest;   // this floor's best time
    Ref<Text> deaths, coins, roundsFired, roundsHit, safesOpened;
    std::vector<Ref<Text>> floorTimes;  // by progress code, from 1
    std::vector<Ref<Text>> arenaTimes;  // arenas 1 to 4

    void Describe(Fields& f) override {
        f("totalTime", totalTime)("floorTime", floorTime)("floorBest", floorBest)("deaths", deaths)(
            "coins", coins)("roundsFired", roundsFired)("roundsHit", roundsHit)(
            "safesOpened", safesOpened)("floorTimes", floorTimes)("arenaTimes", arenaTimes);
    }
    void OnActivated() override { Show(); }
    void OnFrame() override { Show(); }

    static constexpr const char* kNoneKey = "run.none";
    // A figure, or kNoneKey's entry without one.
    static void Put(const Ref<Text>& label, const std::optional<std::string>& value);

  private:
    void Show();
};

}  // namespace vb
