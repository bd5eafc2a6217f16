#include <gtest/gtest.h>

#include "TestWorld.hpp"
#include "platform/ClockStops.hpp"
#include "platform/Time.hpp"

namespace vb::test {
namespace {

// Two panels and a fade stop the clock in turn and let go in any order: the
// clock runs exactly when none holds, and a release lets go of one's own
// reason only.
TEST(ClockStops, TheClockRunsOnlyWhenNoReasonHoldsWhateverOrderTheyLetGoIn) {
    struct Order {
        const char* name;
        int releases[3];  // 0 pause, 1 settings, 2 fade
    };
    for (const Order order : {Order{"last in, first out", {2, 1, 0}},
                              Order{"first in, first out", {0, 1, 2}},
                              Order{"the middle first", {1, 0, 2}}}) {
        SCOPED_TRACE(order.name);
        TestWorld w;
        GameObject& pause = w.Make("Pause");
        GameObject& settings = w.Make("Settings");
        GameObject& fade = w.Make("Fade");
        ClockStops& stops = ClockStops::Get();
        stops.Hold(pause, "pause");
        stops.Hold(settings, "settings");
        stops.Hold(fade, "fade");
        stops.Hold(pause, "pause");  // held twice, let go once
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        EXPECT_EQ(stops.Reasons(),
                  (std::vector<std::string>{"pause (Pause)", "settings (Settings)", "fade (Fade)"}));
        const std::pair<GameObject*, const char*> held[] = {
            {&pause, "pause"}, {&settings, "settings"}, {&fade, "fade"}};
        stops.Release(pause, "settings");  // not a reason the pause holds: nothing
        EXPECT_TRUE(stops.Holds(settings, "settings"));
        for (int i = 0; i < 3; ++i) {
            const auto [holder, reason] = held[order.releases[i]];
            EXPECT_TRUE(stops.StoppedByOthers(holder, reason) == (i < 2));
            stops.Release(*holder, reason);
            EXPECT_FALSE(stops.Holds(*holder, reason));
            w.Step();
            EXPECT_EQ(Time::TimeScale(), i < 2 ? 0.0f : 1.0f) << "after " << reason;
        }
    }
}

// A holder destroyed, alone or with its scene, lets go by itself; the clock
// set by hand is left alone until the next hold or release.
TEST(ClockStops, AHolderThatIsGoneLetsGoAndHandSetScalesAreLeftAlone) {
    TestWorld w;
    GameObject& panel = w.Make("Panel");
    ClockStops::Get().Hold(panel, "panel");
    w.engine.Destroy(panel);
    w.Step();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(ClockStops::Get().Stopped());

    Time::SetTimeScale(0.0f);
    w.Step(3);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "nobody held it, nobody lets it go";
    GameObject& other = w.Make("Other");
    ClockStops::Get().Hold(other, "other");
    ClockStops::Get().Release(other, "other");
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// What the soft-lock watch counts: real time with the clock at 0 and no
// reason showing a way out. A scene object shows while it is active; a reason
// may say otherwise.
TEST(ClockStops, TimeWithNoWayOutCountsOnlyWhileNothingThatHoldsShows) {
    TestWorld w;
    GameObject& panel = w.Make("Panel");
    GameObject& director = w.Make("Director");
    bool playing = true;
    ClockStops& stops = ClockStops::Get();
    stops.Hold(panel, "panel");
    stops.Hold(director, "cutscene", [&playing] { return playing; });
    panel.SetActive(false);
    w.StepSeconds(1.0);
    EXPECT_EQ(stops.StoppedWithNoWayOut(), 0.0) << "the cutscene plays";
    playing = false;
    w.StepSeconds(1.0);
    EXPECT_NEAR(stops.StoppedWithNoWayOut(), 1.0, 1e-6);
    panel.SetActive(true);
    w.Step();
    EXPECT_EQ(stops.StoppedWithNoWayOut(), 0.0) << "the panel is back on the screen";
}

}  // namespace
}  // namespace vb::test
