#include <gtest/gtest.h>

#include "TestWorld.hpp"
#include "platform/Preloader.hpp"

namespace vb::test {
namespace {

// One thing a frame, from the frame after the first: the scene's own first frame is not held
// up. What cannot be read is left to the load that needs it, without a word.
TEST(Preloader, PreparesOneThingAFrameAfterTheFirstAndPassesOverWhatIsMissing) {
    TestWorld w;
    auto& preloader = w.Make("Preloader").AddComponent<Preloader>();
    preloader.clips = {AudioClip{"fx/0"}};
    preloader.scenes = {"NoSuchScene", "Menu"};
    w.Step();
    EXPECT_FALSE(preloader.Done());
    w.Step(2);
    EXPECT_FALSE(preloader.Done()) << "three things take three frames after the first";
    w.Step();
    EXPECT_TRUE(preloader.Done());
}

}  // namespace
}  // namespace vb::test
