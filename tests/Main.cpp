#include <gtest/gtest.h>

#include <cstdlib>

#include "StrictLog.hpp"

int main(int argc, char** argv) {
    // The suite runs without a display or a sound card however it is started (ctest, the
    // binary by hand, ./test); a driver the caller chose is kept, and so is it for the game
    // runs the tests start.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    vb::test::InstallStrictLog();
    return RUN_ALL_TESTS();
}
