// Clips by name: made once, handed out during play without the file system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestWorld.hpp"
#include "platform/Assets.hpp"
#include "platform/audio/SoundBank.hpp"

namespace vb::test {
namespace {

void WriteRecipe(const std::filesystem::path& folder, double seconds) {
    std::filesystem::create_directories(folder / "audio" / "fx");
    std::ofstream(folder / "audio" / "fx" / "probe.json")
        << R"({"layers": [{"wave": "square", "freq": "A4", "duration": )" << seconds << "}]}";
}

TEST(SoundBank, PlaysTakeTheClipFoundAndTheFileIsReadAgainAfterASceneLoad) {
    const std::filesystem::path folder = TestFolder("soundbank");
    WriteRecipe(folder, 0.1);
    ScopedAssetOverlay overlay(folder);
    const auto first = SoundBank::Get("fx/probe");

    // Edited, then gone: play after play still takes the clip it found.
    WriteRecipe(folder, 0.3);
    EXPECT_EQ(SoundBank::Get("fx/probe"), first);
    std::filesystem::remove(folder / "audio" / "fx" / "probe.json");
    EXPECT_EQ(SoundBank::Get("fx/probe"), first);

    // After a scene load the file is looked at again: missing, then edited.
    Assets::CheckFilesAgain();
    EXPECT_THROW(SoundBank::Get("fx/probe"), AssetError);
    WriteRecipe(folder, 0.3);
    Assets::CheckFilesAgain();
    EXPECT_NEAR(SoundBank::Get("fx/probe")->pcm.Seconds() - first->pcm.Seconds(), 0.2, 0.01);
}

}  // namespace
}  // namespace vb::test
