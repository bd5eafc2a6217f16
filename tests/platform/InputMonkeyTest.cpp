/*
 * Runs InputMonkey frame by frame and checks that its input repeats for a seed and stays within
 * bounds. Play collects one line of text per frame through Frame, so two runs compare as plain
 * lists of strings. The second test reads the InputState itself and tallies keys and fingers. In
 * each loop BeginFrame comes before Apply, and frames count from 1.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>

#include "platform/InputMonkey.hpp"

namespace vb::test {
namespace {

// Everything one frame of input shows the game, as text to compare runs by.
std::string Frame(const InputState& in) {
    std::ostringstream out;
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        if (in.Held(static_cast<Key>(k))) out << KeyName(static_cast<Key>(k)) << ' ';
    out << '@' << in.Pointer().x << ',' << in.Pointer().y << ' ' << in.ControllerAxis("Horizontal") << ' '
        << in.ControllerAxis("Vertical");
    for (const Touch& t : in.Touches()) out << " f" << t.fingerId << ':' << t.position.x << ',' << t.position.y;
    return out.str();
}

std::vector<std::string> Play(std::uint64_t seed, bool touches, int frames) {
    InputMonkey monkey(seed, touches, {1280, 720});
    InputState in;
    std::vector<std::string> seen;
    for (int f = 1; f <= frames; ++f) {
        in.BeginFrame();
        monkey.Apply(in, static_cast<std::uint64_t>(f));
        seen.push_back(Frame(in));
    }
    return seen;
}

TEST(InputMonkey, TheSameSeedHammersTheSameWayAndAnotherSeedDoesNot) {
    EXPECT_EQ(Play(7, true, 600), Play(7, true, 600));
    EXPECT_NE(Play(7, true, 600), Play(8, true, 600));
}

TEST(InputMonkey, KeysGoUpAgainFingersOnlyOnThePhoneAndAlwaysOnTheScreen) {
    InputMonkey monkey(3, true, {1280, 720});
    InputState in;
    std::set<int> fingers;
    std::array<int, static_cast<std::size_t>(Key::Count)> heldFor{};
    int keysDown = 0, mostFingers = 0, longestHold = 0;
    for (std::uint64_t f = 1; f <= 3000; ++f) {
        in.BeginFrame();
        monkey.Apply(in, f);
        for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
            const Key key = static_cast<Key>(k);
            keysDown += in.WentDown(key);
            int& held = heldFor[static_cast<std::size_t>(k)];
            // Counts frames held in a row and falls back to 0 on release: a key held on frames 4
            // to 6 reads 1, 2, 3, then 0. longestHold keeps the peak over all keys.
            held = in.Held(key) ? held + 1 : 0;
            longestHold = std::max(longestHold, held);
        }
        int down = 0;
        for (const Touch& t : in.Touches()) {
            fingers.insert(t.fingerId);
            // A finger that lifts on this frame may still be listed, so only touches whose phase
            // is not lifted count towards the limit of three.
            down += !Lifted(t.phase);
            ASSERT_GE(t.position.x, 0.0f);
            ASSERT_LE(t.position.x, 1280.0f);
            ASSERT_GE(t.position.y, 0.0f);
            ASSERT_LE(t.position.y, 720.0f);
        }
        mostFingers = std::max(mostFingers, down);
    }
    EXPECT_GT(keysDown, 500);
    EXPECT_LE(longestHold, 91) << "a key stays held";
    EXPECT_GT(fingers.size(), 50u);
    EXPECT_LE(mostFingers, 3);

    // The same seed with touches switched off must not produce a single finger.
    InputMonkey pc(3, false, {1280, 720});
    InputState pcIn;
    for (std::uint64_t f = 1; f <= 600; ++f) {
        pcIn.BeginFrame();
        pc.Apply(pcIn, f);
        ASSERT_TRUE(pcIn.Touches().empty());
    }
}

}  // namespace
}  // namespace vb::test
