// Pick-ups and the wallet when the save misbehaves: a coin is taken once whatever the save does,
// and a full wallet stays full.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "ServicesWorld.hpp"
#include "platform/Log.hpp"
#include "platform/storage/TempFolder.hpp"
#include "session/Coin.hpp"

namespace vb::test {
namespace {

class PickupSaveFailure : public ::testing::Test {
  protected:
    void SetUp() override {
        previousSink_ = Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) said.emplace_back(line);
            previousSink_(level, line);  // errors still count against the test
        });
        world.Audio()._listAudioMusic.emplace_back("music/5");
        world.Save().numberOfCoins = 0;
        world.w.engine.LoadSceneNow("BankEntry_PC");
        world.w.Step();
    }
    void TearDown() override { Log::SetSink(previousSink_); }

    GameObject* Find(const std::string& path) {
        return world.w.engine.ActiveScene().FindPath(path);
    }
    void MovePlayer(Vec2 to) {
        FindWithTag("Player")->transform().SetPosition(to);
        world.w.Step(2);
    }

    ServicesWorld world{"pickup-save"};
    std::vector<std::string> said;
    Log::Sink previousSink_;
};

TEST_F(PickupSaveFailure, ACoinIsTakenOnceWhenTheSaveFails) {
    // A file where the save folder must be: every save fails from here on.
    std::filesystem::remove_all(world.saveDir);
    WriteBytes(world.saveDir, {1, 2, 3});
    const std::string path = "Pickups/Coins/LobbyCoin4";
    const Vec2 at = Find(path)->transform().Position();
    for (int visit = 0; visit < 4; ++visit) {
        MovePlayer(at);
        MovePlayer({0, 1});
    }
    EXPECT_EQ(Find(path), nullptr);
    EXPECT_EQ(world.Save().numberOfCoins, 1);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("Progress cannot be saved"), std::string::npos) << said[0];
    EXPECT_FALSE(SaveSystem::IsSaving());
}

TEST_F(PickupSaveFailure, AFullWalletStaysFull) {
    constexpr std::int32_t kFull = std::numeric_limits<std::int32_t>::max();
    world.Save().numberOfCoins = kFull - 1;
    Find("Pickups/Coins/LobbyCoin4")->GetComponent<Coin>()->priceCoin = 5;
    MovePlayer(Find("Pickups/Coins/LobbyCoin4")->transform().Position());
    EXPECT_EQ(world.Save().numberOfCoins, kFull);
    EXPECT_EQ(DecodeSaveData(ReadBytes(SaveSystem::SavePath())).numberOfCoins, kFull);
    EXPECT_TRUE(said.empty());
}

}  // namespace
}  // namespace vb::test
