/*
 * Pins what SceneCatalogue answers for each progress code: a scene name for PC or mobile, a music
 * number and a dialogue word. A second test checks that codes beyond either end of the range give
 * nothing.
 */
#include <gtest/gtest.h>

#include "services/SceneCatalogue.hpp"

namespace vb {
namespace {

TEST(SceneCatalogue, EachProgressCodeNamesItsSceneMusicAndDialogueWord) {
    const struct {
        int code;
        const char* pc;
        const char* mobile;
        // No value means that the scene hands over no music, which is kept apart from any real
        // number.
        std::optional<int> music;
        // Empty for codes 6 to 10, which have no dialogue word.
        const char* word;
    } table[] = {
        {1, "BankEntry_PC", "BankEntry_Mobile", std::nullopt, "BankEntry"},
        {2, "ComputersRoom_PC", "ComputersRoom_Mobile", 1, "ComputersRoom"},
        {3, "DeathRow_PC", "DeathRow_Mobile", std::nullopt, "DeathRow"},
        {4, "MoneyVault_PC", "MoneyVault_Mobile", 2, "MoneyVault"},
        {5, "GoldVault_PC", "GoldVault_Mobile", std::nullopt, "GoldVault"},
        {6, "Arena_01_PC", "Arena_01_Mobile", 4, ""},
        {7, "Arena_02_PC", "Arena_02_Mobile", 4, ""},
        {8, "Arena_03_PC", "Arena_03_Mobile", 4, ""},
        {9, "Arena_04_PC", "Arena_04_Mobile", 4, ""},
        {10, "FinalVault_PC", "FinalVault_Mobile", std::nullopt, ""},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.code);
        // The flag picks the variant: true gives the PC scene, false the mobile one.
        EXPECT_EQ(SceneCatalogue::SceneName(row.code, true), row.pc);
        EXPECT_EQ(SceneCatalogue::SceneName(row.code, false), row.mobile);
        EXPECT_EQ(SceneCatalogue::HandOverMusic(row.code), row.music);
        EXPECT_EQ(SceneCatalogue::DialogueWord(row.code), row.word);
    }
}

TEST(SceneCatalogue, CodesOutsideOneToTenLoadNothing) {
    // 0 and 11 lie just outside the range and catch an index that is off by one; -1 and 1000 must
    // not read outside the table.
    for (const int code : {0, 11, -1, 1000}) {
        EXPECT_EQ(SceneCatalogue::Find(code), nullptr) << code;
        EXPECT_EQ(SceneCatalogue::SceneName(code, true), std::nullopt) << code;
        EXPECT_EQ(SceneCatalogue::HandOverMusic(code), std::nullopt) << code;
    }
}

}  // namespace
}  // namespace vb
