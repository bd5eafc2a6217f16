/*
 * Runs all tests with the strict log check installed first.
 */
#include <gtest/gtest.h>

#include "StrictLog.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    vb::test::InstallStrictLog();
    return RUN_ALL_TESTS();
}
