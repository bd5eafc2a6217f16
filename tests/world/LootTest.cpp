/*
 * Checks what the player can take from the bank: safes that burst into coins, piles of money, the
 * key and the blue card. The Loot fixture gives a bare room with the services running and records
 * each save. Tests create one item, step a frame so that it starts, then hit it or move a tagged
 * body onto it and look at animators, sounds, coins and saves. Played() is a running total, so
 * sounds are compared with a count taken earlier. The last test loads the real floors instead, to
 * see where the coins of their safes land.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ServicesWorld.hpp"
#include "platform/SceneFile.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "services/SceneCatalogue.hpp"
#include "platform/render/SpriteFlash.hpp"
#include "player/HitFeedback.hpp"
#include "session/Coin.hpp"
#include "world/loot/BlueCard1.hpp"
#include "world/loot/Key1.hpp"
#include "world/loot/LargeSafeObject.hpp"
#include "world/loot/PileOfMoney.hpp"
#include "world/loot/SafeBoxController.hpp"
#include "world/loot/SmallSafe.hpp"
#include "world/loot/SmallSafeObject.hpp"

namespace vb::test {
namespace {

constexpr Vec2 kSafeAt{3.0f, 0.0f};

// A bare room with the game's services and the real safe, pile and round
// templates, and every save kept in order.
class Loot : public ::testing::Test {
  protected:
    // The room is loaded before anything is made in it. The listener captures this, so the
    // destructor clears it while saves still exists.
    Loot() {
        world.w.engine.LoadSceneNow("Lobby");
        SaveSystem::SetSaveListener([this](const SaveData& d) { saves.push_back(d); });
        GameObject& shared = world.w.Make("Shared");
        shared.SetTag("AudioSource");
        shared.AddComponent<AudioSource>();
    }
    ~Loot() override { SaveSystem::SetSaveListener({}); }

    // Number and life are set between Instantiate and the first Step(), so the safe's start
    // already sees them: that is when it draws its coin chance and looks up whether the save has
    // it open.
    template <class Safe>
    Safe& MakeSafe(const char* templ, int number, int life = 3) {
        GameObject& o = Instantiate(TemplateRef{templ}, kSafeAt);
        auto& safe = *o.GetComponent<Safe>();
        // The branch not taken is not compiled, so neither safe type needs the other's field.
        if constexpr (std::is_same_v<Safe, SmallSafeObject>)
            safe.smallSafe = number;
        else
            safe.largeSafe = number;
        safe.safeLife = life;
        // The bar's range has to follow the life, or its value could not match a life of 100.
        safe.lifeBar->SetMaxValue(static_cast<float>(life));
        world.w.Step();
        return safe;
    }
    // One of the player's rounds, fired from the left straight at the safe.
    void Fire(const char* round) {
        // Starts 1.6 units left of the safe and has 20 frames to get there. A spent round is
        // switched off and not destroyed, which is why the reference can still be asked
        // afterwards.
        GameObject& bullet = Instantiate(TemplateRef{round}, kSafeAt - Vec2{1.6f, 0.0f});
        bullet.SetActive(true);
        world.w.Step(20);
        EXPECT_FALSE(bullet.ActiveSelf()) << round << " did not reach the safe";
    }
    // The two frames let physics take in the body at its starting place, so moving it later counts
    // as entering whatever it touches. Start it clear of the item under test.
    GameObject& Body(const char* tag, Vec2 at) {
        GameObject& body = world.w.Make(tag);
        body.SetTag(tag);
        body.transform().SetPosition(at);
        body.AddComponent<Rigidbody2D>();
        body.AddComponent<CircleCollider2D>().SetRadius(0.3f);
        world.w.Step(2);
        return body;
    }
    std::vector<Coin*> Coins() { return FindObjectsOfType<Coin>(); }
    int Played(Fx effect) { return test::SoundsPlayed(world.w.engine, effect); }
    SaveData& Save() { return world.Save(); }
    // Destroys at once, without waiting for the end of a frame; pointers to the object or its
    // components are dead after this.
    void Remove(GameObject& o) { world.w.engine.DestroyNow(o); }

    // Declared before world, so the test assets are in place when world is built and still there
    // when it is torn down.
    ScopedAssetOverlay overlay{std::filesystem::path(VB_TEST_DATA) / "world"};
    ServicesWorld world{"loot"};
    std::vector<SaveData> saves;
};

// Each round lowers the safe's life by its own damage, clangs, flashes and shows the bar.
TEST_F(Loot, EveryPlayerRoundHitsASafeWithItsDamage) {
    const struct {
        const char* round;
        int damage;
    } rounds[] = {{"Ak47Bullet1", 1}, {"FamasBullet1", 1}, {"McxBullet1", 1}, {"BoitoBullet1", 3}};
    // A life of 100 outlasts the whole table: 1 + 1 + 1 + 3 takes 6 and leaves 94, so the safe
    // does not burst midway.
    auto& safe = MakeSafe<SmallSafeObject>("SmallSafe", 0, 100);
    Animator& look = *safe._safe1Animator;
    int life = safe.safeLife;
    int clangs = 0;
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.round);
        Fire(r.round);
        life -= r.damage;
        EXPECT_EQ(safe.safeLife, life);
        EXPECT_EQ(safe.lifeBar->Value(), static_cast<float>(life));
        EXPECT_TRUE(safe.lifeSliderObject->ActiveSelf());
        EXPECT_EQ(Played(Fx::SafeHit), ++clangs);
        EXPECT_TRUE(look.GetBool("damage"));
        EXPECT_TRUE(look.IsInState("Hit"));
        const SpriteFlash* flash = safe.GetComponent<SpriteFlash>();
        ASSERT_NE(flash, nullptr) << "a hit that counts tints the safe";
        EXPECT_EQ(flash->Tint(), HitFeedback::kHitTint);
        EXPECT_EQ(Played(Fx::HitCounted), 0) << "its clang is its hit sound";
        // Also clears the flag for the next round; otherwise a later hit could pass on the flash
        // of the one before.
        world.w.StepSeconds(0.55);
        EXPECT_FALSE(look.GetBool("damage")) << "the flash lasts half a second";
    }
    // A body that is no round of the player's does nothing to it.
    Body("EnemyBullet", kSafeAt - Vec2{0.8f, 0.0f})
        .transform()
        .SetPosition(kSafeAt - Vec2{0.6f, 0.0f});
    // The safe's life and the count of clangs must both stand still, so a hit that sounds without
    // harming would fail too.
    world.w.Step(3);
    EXPECT_EQ(safe.safeLife, life);
    EXPECT_EQ(Played(Fx::SafeHit), clangs);
}

// The hits come at 0 and 0.3 seconds and the look is at 0.55. The first hit's timer ran out at
// 0.5, the second's would at 0.8, so a flash prolonged by the second hit would still be on.
TEST_F(Loot, AHitsFlashIsClearedByTheFirstHalfSecondToEnd) {
    auto& safe = MakeSafe<LargeSafeObject>("LargeSafe", 0, 100);
    safe.ApplyDamage(1);
    world.w.StepSeconds(0.3);
    safe.ApplyDamage(1);
    world.w.StepSeconds(0.25);
    EXPECT_FALSE(safe._largeSafeAnimator->GetBool("damage"))
        << "the earlier hit's half second ends first";
}

// The coins fixed by the draw made at start, for each band of the table.
TEST_F(Loot, ASafeBurstsOnceIntoTheCoinsItsStartDrawGave) {
    const struct {
        bool large;
        int chance;
        std::size_t coins;
    } cases[] = {{false, 1, 1},  {false, 30, 1}, {false, 31, 2}, {false, 79, 3},
                 {false, 92, 4}, {false, 99, 5}, {true, 1, 6},   {true, 37, 7},
                 {true, 82, 8},  {true, 94, 9},  {true, 95, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.large ? "large " : "small ") + std::to_string(c.chance));
        // Clears the coins of the row before, as the count below takes in the whole scene. Coins()
        // returns a list of its own, so removing while looping does not disturb it.
        for (Coin* coin : Coins()) Remove(coin->gameObject());
        const int bursts = Played(c.large ? Fx::LargeSafeExplodes : Fx::SmallSafeExplodes);
        // The cast gives both arms a common type; without it the two safe types could not meet in
        // one conditional expression.
        SafeObject& safe = c.large
                               ? static_cast<SafeObject&>(MakeSafe<LargeSafeObject>("LargeSafe", 0))
                               : MakeSafe<SmallSafeObject>("SmallSafe", 0);
        EXPECT_GE(safe.safeBoxCoinChance, 1);
        EXPECT_LE(safe.safeBoxCoinChance, 99);
        // Replaces the random draw after its range has been checked. The coins are worked out from
        // this field at the burst, so setting it now decides the row: 30 still gives one coin from
        // a small safe and 31 gives two.
        safe.safeBoxCoinChance = c.chance;
        // Taken before the burst, as the places of the coins are measured from where the box
        // stood.
        const Vec2 box = safe.safeBox->transform().Position();
        safe.ApplyDamage(safe.safeLife + 2);  // below zero counts as zero
        world.w.Step(3);
        EXPECT_EQ(Coins().size(), c.coins);
        EXPECT_EQ(Played(c.large ? Fx::LargeSafeExplodes : Fx::SmallSafeExplodes), bursts + 1);
        EXPECT_TRUE(safe.droppedCoin);
        EXPECT_FALSE(safe.lifeSliderObject->ActiveSelf());
        // The coins spread evenly to both sides and down, but less far up: for a small safe from
        // 0.9 below the box to 0.1 above it, for a large one from 0.92 below to 0.49 above. The
        // 1e-4 absorbs float rounding.
        const float spread = c.large ? 0.92f : 0.9f;
        for (Coin* coin : Coins()) {
            const Vec2 at = coin->transform().Position();
            EXPECT_LE(std::abs(at.x - box.x), spread + 1e-4f);
            EXPECT_LE(at.y - box.y, c.large ? 0.49f + 1e-4f : 0.1f + 1e-4f);
            EXPECT_GE(at.y - box.y, -spread - 1e-4f);
        }
        safe.ApplyDamage(5);
        world.w.Step(2);
        EXPECT_EQ(Coins().size(), c.coins) << "a burst safe drops nothing more";
        Remove(safe.gameObject());
    }
}

TEST_F(Loot, ANumberedSafeRemembersItBurstAndStaysOpenWithNothingToGiveOnTheNextVisit) {
    const struct {
        const char* templ;
        int number;
        bool SaveData::*flag;
    } cases[] = {{"SmallSafe", 1, &SaveData::smallSafe1Opened},
                 {"SmallSafe", 2, &SaveData::smallSafe2Opened},
                 {"SmallSafe", 3, &SaveData::smallSafe3Opened},
                 {"LargeSafe", 1, &SaveData::largeSafe1Opened}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.templ) + " " + std::to_string(c.number));
        for (Coin* coin : Coins()) Remove(coin->gameObject());
        // Emptied for each case, so that saves[0] is the burst of this safe and not of the one
        // before.
        saves.clear();
        SafeObject* safe = nullptr;
        if (std::string(c.templ) == "SmallSafe")
            safe = &MakeSafe<SmallSafeObject>(c.templ, c.number);
        else
            safe = &MakeSafe<LargeSafeObject>(c.templ, c.number);
        Animator& look = *safe->gameObject().GetComponent<Animator>();
        safe->ApplyDamage(safe->safeLife);
        world.w.Step(3);
        ASSERT_EQ(saves.size(), 1u) << "saved once, when the flag is first set";
        EXPECT_TRUE(saves[0].*c.flag);
        // "destroyed" is the burst itself and "destroyedSave" the remembered one; a numbered safe
        // raises both. One without a number raises just the first, as the test below shows.
        EXPECT_TRUE(look.GetBool("destroyed"));
        EXPECT_TRUE(look.GetBool("destroyedSave"));
        const std::size_t dropped = Coins().size();
        EXPECT_GT(dropped, 0u);
        // The safe goes but its coins stay, so the later count equals dropped only if the second
        // safe adds none.
        Remove(safe->gameObject());

        // The next visit: a fresh safe with the scene's life, shown open at once.
        const int bursts = Played(Fx::LargeSafeExplodes) + Played(Fx::SmallSafeExplodes);
        SafeObject* again = nullptr;
        if (std::string(c.templ) == "SmallSafe")
            again = &MakeSafe<SmallSafeObject>(c.templ, c.number);
        else
            again = &MakeSafe<LargeSafeObject>(c.templ, c.number);
        Animator& lookAgain = *again->gameObject().GetComponent<Animator>();
        world.w.Step(2);
        EXPECT_TRUE(lookAgain.GetBool("destroyedSave"));
        EXPECT_TRUE(lookAgain.IsInState("Open"));
        EXPECT_TRUE(again->droppedCoin);
        // Shots still clang and take life, and the bar they show goes with the next frame.
        Fire("Ak47Bullet1");
        // The fresh safe starts at MakeSafe's default life of 3 and the round takes 1.
        EXPECT_EQ(again->safeLife, 2);
        // Takes the life below zero, which would burst a safe that had not dropped its coins yet.
        again->ApplyDamage(5);
        world.w.Step(2);
        EXPECT_FALSE(again->lifeSliderObject->ActiveSelf());
        EXPECT_EQ(Coins().size(), dropped) << "nothing the second time";
        EXPECT_EQ(Played(Fx::LargeSafeExplodes) + Played(Fx::SmallSafeExplodes), bursts);
        // Being shown open from the save must not write the save again, nor may reaching zero life
        // a second time.
        EXPECT_EQ(saves.size(), 1u);
        Remove(again->gameObject());
    }
}

TEST_F(Loot, ASafeWithoutANumberForgetsItBurst) {
    // 0 stands for no number, and 4 lies just past the three small safes that have a flag; both
    // must leave the save untouched.
    for (int number : {0, 4}) {
        auto& safe = MakeSafe<SmallSafeObject>("SmallSafe", number);
        safe.ApplyDamage(10);
        world.w.Step(2);
        EXPECT_TRUE(safe._safe1Animator->GetBool("destroyed"));
        EXPECT_FALSE(safe._safe1Animator->GetBool("destroyedSave"));
        Remove(safe.gameObject());
    }
    EXPECT_TRUE(saves.empty());
    EXPECT_FALSE(Save().smallSafe1Opened || Save().smallSafe2Opened || Save().smallSafe3Opened);
}

TEST_F(Loot, TheBurstCoinsGoIntoTheWallet) {
    auto& safe = MakeSafe<SmallSafeObject>("SmallSafe", 0);
    // The top of the range, which gives a small safe its full five coins.
    safe.safeBoxCoinChance = 99;
    safe.ApplyDamage(safe.safeLife);
    world.w.Step(2);
    ASSERT_EQ(Coins().size(), 5u);
    const int before = Save().numberOfCoins;
    GameObject& player = Body("Player", {-5.0f, 0.0f});
    // The places are copied out first because a coin vanishes when taken, and its pointer must not
    // be followed after that.
    std::vector<Vec2> spots;
    for (Coin* coin : Coins()) spots.push_back(coin->transform().Position());
    for (Vec2 spot : spots) {
        player.transform().SetPosition(spot);
        world.w.Step(2);
    }
    EXPECT_TRUE(Coins().empty());
    EXPECT_EQ(Save().numberOfCoins, before + 5);
    // The last recorded save must hold all five, so the wallet is written as well as counted in
    // memory.
    EXPECT_EQ(saves.back().numberOfCoins, before + 5);
}

TEST_F(Loot, TheSelfOpeningSafeOpensOnceThePipePuzzleIsSolvedAndShowsItsBox) {
    GameObject& o = world.w.Make("Safe");
    GameObject& box = world.w.Make("Box", &o);
    world.w.Make("Door", &o);
    auto& look = o.AddComponent<Animator>();
    look.SetController("SelfOpeningSafe");
    auto& boxLook = box.AddComponent<Animator>();
    boxLook.SetController("SafeBox");
    o.AddComponent<SmallSafe>()._smallSafeAnimator = &look;
    o.AddComponent<SafeBoxController>()._safeBoxAnimator = &boxLook;
    world.w.StepSeconds(1.0);
    EXPECT_FALSE(look.GetBool("isOpenSafe"));
    // Nothing calls the safe here: it has to notice the flag in the live save by itself, long
    // after its start.
    Save().completePuzzle = true;
    world.w.StepSeconds(1.2);
    EXPECT_TRUE(look.GetBool("isOpenSafe"));
    EXPECT_TRUE(look.IsInState("Open"));
    EXPECT_TRUE(boxLook.GetBool("SafeBoxOpened")) << "the door's swing shows the box open";
}

TEST_F(Loot, APileOfMoneyScattersForTheFirstThingOnlyAndRustlesOnlyForThePlayer) {
    for (const char* first : {"Cop", "Player"}) {
        SCOPED_TRACE(first);
        GameObject& pile = Instantiate(TemplateRef{"MoneyPile"}, kSafeAt);
        auto& money = *pile.GetComponent<PileOfMoney>();
        world.w.Step();
        // The same effect was played in an earlier pass, so the count is taken afresh for each
        // pile.
        const int rustles = Played(Fx::PileOfMoneyTaken);
        GameObject& body = Body(first, {-4.0f, 0.0f});
        body.transform().SetPosition(kSafeAt);
        world.w.Step(2);
        EXPECT_TRUE(money.audioControllerState);
        EXPECT_TRUE(money._pileOfMoneyAnim->GetBool("pileOfMoneySmall"));
        EXPECT_TRUE(money._spreadingAnim->GetBool("spreading"));
        // The comparison adds 1 for the player and 0 for the cop. The pile scatters for both; the
        // sound alone tells them apart.
        EXPECT_EQ(Played(Fx::PileOfMoneyTaken), rustles + (std::string(first) == "Player"));
        // Out and in again, and the player after a cop: nothing more.
        GameObject& player = Body("Player", {-4.0f, 0.0f});
        body.transform().SetPosition({-6.0f, 0.0f});
        world.w.Step(2);
        player.transform().SetPosition(kSafeAt);
        world.w.Step(2);
        EXPECT_EQ(Played(Fx::PileOfMoneyTaken), rustles + (std::string(first) == "Player"));
        // The pile and both bodies go, so the next pass starts with an untouched pile and nobody
        // standing on its place.
        Remove(pile);
        Remove(body);
        Remove(player);
    }
}

// The key and the card: taken once by the player, saved at once, with their sound.
TEST_F(Loot, TheKeyAndTheBlueCardSetTheirFlagsOnceWhenThePlayerWalksOntoThem) {
    const struct {
        const char* name;
        bool SaveData::*flag;
        Fx effect;
    } items[] = {{"Key1", &SaveData::getKey, Fx::KeyPickedUp},
                 {"BlueCard1", &SaveData::getBlueCard, Fx::BlueCardPickedUp}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        saves.clear();
        GameObject& o = world.w.Make(item.name);
        // Kept inactive while it is put together and switched on once its field is set, so the
        // script wakes with the object it must hide already known.
        o.SetActive(false);
        o.transform().SetPosition(kSafeAt);
        o.AddComponent<BoxCollider2D>().SetIsTrigger(true);
        if (std::string(item.name) == "Key1")
            o.AddComponent<Key1>().key1 = &o;
        else
            o.AddComponent<BlueCard1>().blueCardPrefab = &o;
        o.SetActive(true);
        world.w.Step();
        const int sounds = Played(item.effect);
        // The cop comes first and stays there, so the player's later pickup also shows that the
        // cop's touch did not use the item up.
        GameObject& cop = Body("Cop", {-4.0f, 0.0f});
        cop.transform().SetPosition(kSafeAt);
        world.w.Step(2);
        EXPECT_FALSE(Save().*item.flag) << "only the player takes it";
        GameObject& player = Body("Player", {-4.0f, 0.0f});
        player.transform().SetPosition(kSafeAt);
        world.w.Step(2);
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_TRUE(saves[0].*item.flag);
        EXPECT_EQ(Played(item.effect), sounds + 1);
        EXPECT_FALSE(o.ActiveSelf());
        // Walks off and on again: an item already taken must not be saved a second time.
        player.transform().SetPosition({-4.0f, 0.0f});
        world.w.Step(2);
        player.transform().SetPosition(kSafeAt);
        world.w.Step(2);
        EXPECT_EQ(saves.size(), 1u);
        Remove(cop);
        Remove(player);
    }
}

}  // namespace
}  // namespace vb::test

namespace vb::test {
namespace {

// Every safe the bank's floors hold, burst with the most coins it can give:
// each coin lands clear of walls, desks and the safe itself, where a player
// can walk, and the numbered safes are the four the save remembers.
TEST(FloorSafes, BurstIntoCoinsThePlayerCanWalkTo) {
    std::vector<std::string> numbered;
    for (const ProgressScene& floor : SceneCatalogue::All()) {
        const std::string scene = SceneCatalogue::WithPlatform(floor.baseName, true);
        ServicesWorld world{"floor-safes"};
        world.w.engine.LoadSceneNow(scene);
        world.w.Step(2);
        // May be null on a floor without safes; it is required further down, where there are coins
        // to check against it.
        const NavMeshData* mesh = world.w.engine.GetSystem<Navigation>().Mesh();
        for (SafeObject* safe : FindObjectsOfType<SafeObject>()) {
            const std::string name = scene + ": " + safe->gameObject().Path();
            SCOPED_TRACE(name);
            if (auto* small = dynamic_cast<SmallSafeObject*>(safe); small && small->smallSafe > 0)
                numbered.push_back("small " + std::to_string(small->smallSafe));
            if (auto* large = dynamic_cast<LargeSafeObject*>(safe); large && large->largeSafe > 0)
                numbered.push_back("large " + std::to_string(large->largeSafe));
            // Removes the floor's own coins and those of the safe before, so the coins counted
            // below come from this safe alone.
            for (Coin* coin : FindObjectsOfType<Coin>())
                world.w.engine.DestroyNow(coin->gameObject());
            // Many draws of the coins' places, from the most coins the safe can give.
            for (int round = 0; round < 6; ++round) {
                // Re-arms the burst safe: life back to 1 so that one point of damage empties it,
                // and droppedCoin down or it would give nothing more. Six rounds at chance 99 give
                // 30 coins from a small safe and 60 from a large one, hence the lower bound of 30.
                safe->safeLife = 1;
                safe->droppedCoin = false;
                safe->safeBoxCoinChance = 99;
                safe->ApplyDamage(1);
                world.w.Step();
            }
            world.w.Step();
            const std::vector<Coin*> coins = FindObjectsOfType<Coin>();
            EXPECT_GE(coins.size(), 30u);
            for (Coin* coin : coins) {
                const Vec2 at = coin->transform().Position();
                // Triggers and colliders with a rigidbody are let through, since they do not block
                // a place for good. What remains is fixed and solid: walls, desks and the safe's
                // own collider.
                for (const Collider2D* c : Physics2D::OverlapPointAll(at, Physics2D::kAllLayers))
                    EXPECT_TRUE(c->IsTrigger() || c->AttachedRigidbody())
                        << "a coin at (" << at.x << ", " << at.y << ") lies in "
                        << c->gameObject().Path();
                Vec2 onFloor{};
                ASSERT_NE(mesh, nullptr);
                // The coin need not lie on the mesh itself: a walkable point within 0.45 of it is
                // enough.
                EXPECT_TRUE(mesh->SamplePosition(at, 0.45f, onFloor))
                    << "a coin at (" << at.x << ", " << at.y << ") is out of reach";
            }
        }
    }
    // Sorted because the order in which safes are found does not matter. Duplicates are kept, so
    // two safes sharing a number would fail the comparison just as a missing one would.
    std::sort(numbered.begin(), numbered.end());
    EXPECT_EQ(numbered, (std::vector<std::string>{"large 1", "small 1", "small 2", "small 3"}));
}

}  // namespace
}  // namespace vb::test
