/*
 * Plays through the PC bank entry scene and checks what picking things up does to the save, the
 * sounds, the display and the scene itself. The fixture prepares the save record and the music
 * list, loads the scene, and then the tests put the player on an object and let frames run.
 * Results are read from the live save record, from the save file on disk and from the scene's
 * objects, so a value that changed in memory but was not written shows up. Restarting goes through
 * the level's own restart button. The last tests check the scene's wiring for the camera shake,
 * the shock wave, the camera target and the player's light.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ServicesWorld.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "player/FloatAway.hpp"
#include "player/PickupFeed.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerWeapon.hpp"
#include "session/CameraShakeController.hpp"
#include "session/CameraTarget.hpp"
#include "session/CheckpointController.hpp"
#include "session/Coin.hpp"
#include "session/GameController.hpp"
#include "session/ShockWaveManager.hpp"
#include "world/loot/Key1.hpp"

namespace vb::test {
namespace {

// What the save file holds now, read past the live record.
SaveData OnDisk() {
    std::ifstream in(SaveSystem::SavePath(), std::ios::binary);
    // The empty braces make a default stream iterator, which marks the end of the file, so the
    // vector takes in the whole file. A file that can't be opened gives an empty vector.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return DecodeSaveData(bytes);
}

// The real bank entry on PC, with its checkpoint, coins and power-ups.
class BankEntryPickups : public ::testing::Test {
  protected:
    // The save and the music list are filled before the load because the scene reads them as it
    // starts. The extra frame lets the new objects run once before a test looks at them.
    void SetUp() override {
        world.Save().lastChackPointPos = {0, 1};
        world.Save().numberOfCoins = 0;
        // The bank entry's own music sits after the five the code uses.
        world.Audio()._listAudioMusic.emplace_back("music/5");
        world.w.engine.LoadSceneNow("BankEntry_PC");
        Step();
    }
    void Step(int frames = 1) { world.w.Step(frames); }
    void Seconds(double s) { world.w.StepSeconds(s); }
    GameObject* Find(const std::string& path) {
        return world.w.engine.ActiveScene().FindPath(path);
    }
    // Throws when there is no player, since a gtest ASSERT can't be used in a function that
    // returns a value.
    GameObject& Player() {
        GameObject* p = FindWithTag("Player");
        if (!p) throw std::runtime_error("no player");
        return *p;
    }
    // Puts the player somewhere and lets the physics notice.
    void MovePlayer(Vec2 to) {
        // This is a jump, not a walk, so nothing between the old place and the new one is touched.
        Player().transform().SetPosition(to);
        Step(2);
    }
    AudioSource& Tagged(const char* tag) { return *FindWithTag(tag)->GetComponent<AudioSource>(); }
    // The half second gives the restart time to finish. Look objects up again by path afterwards
    // instead of keeping references from before.
    void Restart() {
        GameController::Instance()->ButtonRestart();
        Seconds(0.5);
    }

    // gtest builds a new fixture for each test, so coins, spawn and scene changes don't carry
    // over.
    ServicesWorld world{"pickups"};
};

TEST_F(BankEntryPickups, TheLevelStartsItsOwnMusic) {
    const AudioSource& music = *world.Audio()._audioSourceMusic;
    EXPECT_EQ(music.clip.name, "music/5");
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(music.loop);
}

TEST_F(BankEntryPickups, ACheckpointMovesTheSpawnForTheNextRestart) {
    GameObject& checkpoint = *Find("Pickups/CheckpointNorth");
    const Vec2 at = checkpoint.transform().Position();
    GameObject& display = *Find("Pickups/CheckpointCanvas/CheckpointReached");
    ASSERT_FALSE(display.ActiveSelf());

    MovePlayer(at + Vec2{1.5f, 0});  // anywhere across the passage
    // The player stood 1.5 to the side, yet the saved point is the checkpoint's own position.
    EXPECT_EQ(Vec2(world.Save().lastChackPointPos), at);
    EXPECT_EQ(Vec2(OnDisk().lastChackPointPos), at);
    EXPECT_TRUE(display.ActiveSelf());
    const AudioSource& sound = Tagged("AudioCheckPoint");
    EXPECT_EQ(sound.clip.name, "fx/25");
    EXPECT_TRUE(sound.IsPlaying());
    Seconds(1.7);  // the banner's animation hides it at its end
    EXPECT_FALSE(display.ActiveSelf());

    Restart();
    EXPECT_NEAR(Player().transform().Position().x, at.x, 1e-4);
    EXPECT_NEAR(Player().transform().Position().y, at.y, 1e-4);
}

TEST_F(BankEntryPickups, WalkingThroughACheckpointAgainSavesAndSoundsAgain) {
    GameObject& checkpoint = *Find("Pickups/CheckpointNorth");
    const Vec2 at = checkpoint.transform().Position();
    MovePlayer(at);
    // Leaving the area first makes the next move a fresh entry into it.
    MovePlayer({0, 1});
    AudioSource& sound = Tagged("AudioCheckPoint");
    // Silenced here, so the sound heard at the end can come only from the second pass.
    sound.Stop();
    // Moved elsewhere in between: the second pass must write it again.
    world.Save().lastChackPointPos = {9, 9};
    // Puts {9, 9} on disk as well. Without this the file would still hold the first pass's
    // position, and the check below would pass with no second write.
    SaveSystem::Save();
    MovePlayer(at);
    EXPECT_EQ(Vec2(OnDisk().lastChackPointPos), at);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_TRUE(Find("Pickups/CheckpointCanvas/CheckpointReached")->ActiveSelf());
}

TEST_F(BankEntryPickups, ACoinIsSavedGoneAndBackAfterARestart) {
    const std::string path = "Pickups/Coins/LobbyCoin4";
    GameObject& coin = *Find(path);
    // Changes this one instance in the running scene: 2 coins held plus 5 makes the 7 expected
    // below, while the reloaded coin is back to its own price.
    coin.GetComponent<Coin>()->priceCoin = 5;
    const Vec2 at = coin.transform().Position();
    world.Save().numberOfCoins = 2;

    MovePlayer(at);
    EXPECT_EQ(world.Save().numberOfCoins, 7);
    EXPECT_EQ(OnDisk().numberOfCoins, 7);
    EXPECT_EQ(Find(path), nullptr);
    EXPECT_EQ(Tagged("AudioSource").clip.name, "fx/1");
    Step();
    EXPECT_EQ(Find("Canvas/HUD/CoinsText")->GetComponent<Text>()->text, "7");

    MovePlayer({0, 1});
    Restart();
    GameObject* again = Find(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->transform().Position(), at);
    EXPECT_EQ(world.Save().numberOfCoins, 7);  // only the wallet is remembered
    MovePlayer(at);
    EXPECT_EQ(world.Save().numberOfCoins, 8);  // the scene's own price, 1
}

TEST_F(BankEntryPickups, ACoinTouchedByTwoCollidersAtOncePaysOnce) {
    // Both this collider and the player's own reach the coin in the same move. The wallet starts
    // at 0, so paying per collider would give 2.
    GameObject& second = world.w.Make("Feet", &Player());
    second.SetTag("Player");
    second.AddComponent<CircleCollider2D>().SetIsTrigger(true);
    MovePlayer(Find("Pickups/Coins/LobbyCoin5")->transform().Position());
    EXPECT_EQ(world.Save().numberOfCoins, 1);
}

TEST_F(BankEntryPickups, TheCoinsBesideTheSpawnAreCollectedByWalking) {
    world.w.input().SetKey(Key::D, true);
    Seconds(1.0);
    world.w.input().SetKey(Key::D, false);
    EXPECT_EQ(world.Save().numberOfCoins, 3);
    EXPECT_EQ(Find("Pickups/Coins/LobbyCoin1"), nullptr);
    EXPECT_EQ(Find("Pickups/Coins/LobbyCoin3"), nullptr);
}

TEST_F(BankEntryPickups, TheGoldenBulletLastsUntilTheLevelIsLoadedAgain) {
    const std::string path = "Pickups/GoldenBullet";
    // The position is copied now because the object is gone once it is picked up.
    const Vec2 at = Find(path)->transform().Position();
    ASSERT_FALSE(GameController::Instance()->CaughtGoldenBullet());
    MovePlayer(at);
    EXPECT_TRUE(GameController::Instance()->CaughtGoldenBullet());
    EXPECT_EQ(Find(path), nullptr);
    EXPECT_EQ(Tagged("AudioSource").clip.name, "fx/10");
    for (PlayerWeapon* weapon : FindObjectsOfType<PlayerWeapon>()) {
        EXPECT_EQ(weapon->fireRate, weapon->GoldenBulletRate()) << weapon->TypeName();
        weapon->SetFireRate(0.3f);  // set once: a later setting holds
    }
    // If the golden rate were applied again on each frame, these three frames would overwrite the
    // 0.3.
    Step(3);
    for (const PlayerWeapon* weapon : FindObjectsOfType<PlayerWeapon>())
        EXPECT_FLOAT_EQ(weapon->fireRate, 0.3f) << weapon->TypeName();

    Restart();
    EXPECT_FALSE(GameController::Instance()->CaughtGoldenBullet());
    EXPECT_NE(Find(path), nullptr);
}

TEST_F(BankEntryPickups, EveryPickupShowsItsSignWhereItLayAndInTheDisplay) {
    const PickupFeed& feed = *FindObjectOfType<PickupFeed>();
    GameObject& notice = *feed.notice;
    const auto pops = [] {
        // Adds one for each object that carries a FloatAway, which is how the rising icons are
        // counted.
        int n = 0;
        Engine::Current().ForEachObject([&](GameObject& o) { n += o.GetComponent<FloatAway>() != nullptr; });
        return n;
    };
    ASSERT_FALSE(notice.ActiveSelf());
    // Three coins in a row: a rising coin over each, and the line counts them.
    world.w.input().SetKey(Key::D, true);
    // The icons vanish by themselves, so the highest count is sampled frame by frame; a single
    // count after the walk could miss them.
    int mostPops = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        mostPops = std::max(mostPops, pops());
    }
    world.w.input().SetKey(Key::D, false);
    ASSERT_EQ(world.Save().numberOfCoins, 3);
    EXPECT_GE(mostPops, 2);
    EXPECT_TRUE(notice.ActiveSelf());
    EXPECT_EQ(feed.icon->sprite, "coin");
    EXPECT_EQ(feed.line->text, "+3");
    Seconds(2.0);
    EXPECT_FALSE(notice.ActiveSelf()) << "the sign goes after a moment";
    EXPECT_EQ(pops(), 0) << "and so do the icons over the floor";

    // Each power-up and story item shows its own icon and line.
    struct Case {
        const char* what;
        const char* sprite;
        const char* line;
    };
    GameObject& key = world.w.Make("TestKey");
    key.transform().SetPosition({-3, 1});
    key.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    key.AddComponent<Key1>().key1 = &key;
    Step();
    // Positions are read before the first pick-up, while the objects still exist.
    const std::vector<std::pair<Vec2, Case>> items = {
        {Find("Pickups/GoldenBullet")->transform().Position(),
         {"golden bullet", "golden_bullet", "Golden bullet: faster fire"}},
        {Find("Pickups/Vest")->transform().Position(), {"vest", "vest", "Vest: armour on"}},
        {{-3, 1}, {"key", "key", "Key taken"}}};
    for (const auto& [at, c] : items) {
        SCOPED_TRACE(c.what);
        MovePlayer(at);
        EXPECT_TRUE(notice.ActiveSelf());
        EXPECT_EQ(feed.icon->sprite, c.sprite);
        EXPECT_EQ(feed.line->text, c.line);
        // Exactly one icon, because the two seconds at the end of the previous case let the
        // earlier one go.
        EXPECT_EQ(pops(), 1);
        Seconds(2.0);
    }
    EXPECT_EQ(world.w.engine.ErrorCount(), 0);
}

TEST_F(BankEntryPickups, TheKeyAndTheCardShowInTheDisplayWhileTheyMatter) {
    const PickupFeed& feed = *FindObjectOfType<PickupFeed>();
    struct Case {
        bool getKey, openLockedDoor, getBlueCard, openAutomaticDoor;
        bool keyShown, cardShown;
    };
    // The key shows from being taken until its door is open, and the card likewise. In the third
    // row the locked door is open and the automatic one is not, so the key is hidden and the card
    // shown.
    for (const Case c : {Case{false, false, false, false, false, false},
                         Case{true, false, false, false, true, false},
                         Case{true, true, true, false, false, true},
                         Case{true, true, true, true, false, false}}) {
        SaveData& save = world.Save();
        save.getKey = c.getKey;
        save.openLockedDoor = c.openLockedDoor;
        save.getBlueCard = c.getBlueCard;
        save.openAutomaticDoor = c.openAutomaticDoor;
        Step();
        EXPECT_EQ(feed.heldKey->ActiveSelf(), c.keyShown);
        EXPECT_EQ(feed.heldCard->ActiveSelf(), c.cardShown);
    }
}

TEST_F(BankEntryPickups, ExplosionsFindTheShakeAndTheWaveOfTheLevel) {
    CameraShakeController* shake = FindObjectOfType<CameraShakeController>();
    ASSERT_NE(shake, nullptr);
    VirtualCamera* followed = shake->GetComponent<VirtualCamera>();
    ASSERT_NE(followed, nullptr);
    shake->ShakeCamera(2, 0.2f);
    // Read with no frame in between: the shake sets the amplitude at once.
    EXPECT_EQ(followed->noiseAmplitude, 2.0f);

    ShockWaveManager* wave = FindObjectOfType<ShockWaveManager>();
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(wave->_material, nullptr);
    EXPECT_EQ(wave->_material->shader, "shockwave");
    EXPECT_EQ(wave->shockWaveRend->GetMaterial(),
              wave->_material);  // the ring drawn is the one driven
    wave->ActivateShockWave();
    Seconds(0.3);
    EXPECT_GT(wave->_material->GetFloat(ShockWaveManager::_waveDistanceFromCenter), 0.2f);
}

TEST_F(BankEntryPickups, ACameraTargetMadeDuringACutsceneStaysOnThePlayer) {
    // Set before the target exists, so the target has to find the running cutscene for itself when
    // it starts.
    GameController::Instance()->SetRunningCutscene(true);
    GameObject& object = world.w.Make("LateTarget");
    auto& target = object.AddComponent<CameraTarget>();
    target.mainCam = Camera::Main();
    world.w.input().SetPointer({1280, 720});
    Step(3);
    EXPECT_TRUE(target.RunningCutscene());
    EXPECT_EQ(object.transform().Position(), Player().transform().Position());
}

TEST_F(BankEntryPickups, ThePlayersOwnLightGoesOutWhenHeDies) {
    GameObject* light = Player().Find("BallLight/Light");
    ASSERT_NE(light, nullptr);
    Step(2);
    EXPECT_TRUE(light->ActiveSelf());
    Player().GetComponent<PlayerController>()->ApplyDamage(1000);
    // The light is switched off through its parent's animator, which needs frames to reach the
    // "Off" state. The object is hidden and not destroyed, so the pointer taken above still
    // serves.
    Step(2);
    EXPECT_EQ(Player().Find("BallLight")->GetComponent<Animator>()->CurrentState(), "Off");
    EXPECT_FALSE(light->ActiveSelf());
}

}  // namespace
}  // namespace vb::test
