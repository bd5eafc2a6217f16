/*
 * Walks a tagged body into each kind of door in a bare room and checks which flags the door needs,
 * what it saves and when, and where the player ends up. Doors is the shared fixture: MakeDoor()
 * builds the door, MakeBody() and Touch() bring a body to it, Wait() steps past the transition
 * delay, and a listener records the saves in order. Flags that shape how a door looks on waking
 * must be set before MakeDoor(), the others before Touch(). DoorTable uses the fixture as a plain
 * object for a table of doors, and Automatic adds the parts of the sliding door.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "ServicesWorld.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "services/LevelSession.hpp"
#include "world/doors/AutomaticDoor.hpp"
#include "world/doors/Door1Arena_01.hpp"
#include "world/doors/Door1Arena_02.hpp"
#include "world/doors/Door1Arena_03.hpp"
#include "world/doors/Door1Arena_04.hpp"
#include "world/doors/Door1FinalVault.hpp"
#include "world/doors/Door2GoldVault.hpp"
#include "world/doors/Door3GoldVault.hpp"
#include "world/doors/Door4GoldVault.hpp"
#include "world/doors/Door5GoldVault.hpp"
#include "world/doors/DoorFinalVault.hpp"
#include "world/doors/LockedDoor1BankEntry.hpp"
#include "world/doors/NormalDoorController.hpp"
#include "world/doors/SecretDoor1ComputersRoom.hpp"

namespace vb::test {
namespace {

// What the screen transition asks of a level: here, never a cutscene.
class StillLevel : public Component, public LevelSession {
  public:
    bool RunningCutscene() const override { return false; }
    void SetCanPause(bool) override {}
    // Registers itself as soon as it is added. A test that loads the Lobby again must add a new
    // one, as the first-opening test does.
    void OnCreate() override { LevelSession::SetCurrent(this, this); }
};

constexpr Vec2 kDoorAt{2.0f, 0.0f};
constexpr Vec2 kSpawnNext{3.0f, -4.0f};
constexpr int kCodeNext = 7;

// A bare room with one door in it, a body to walk into it, and every save
// the game makes kept in order.
class Doors : public ::testing::Test {
  public:
    explicit Doors(bool mobile = false) : world("doors", mobile) {
        world.w.engine.LoadSceneNow("Lobby");
        world.w.Make("Level").AddComponent<StillLevel>();
        world.manager->LoadingManager()->_screenTransitionAnim->SetController("ScreenTransition");
        // Installed last, so nothing saved during the set-up above is recorded. Each entry is a
        // copy and keeps the save as it stood at that moment.
        SaveSystem::SetSaveListener([this](const SaveData& d) { saves.push_back(d); });
    }
    // The listener is shared by the whole program and captures `this`. The door table builds many
    // fixtures one after another, so each must remove its own before the next is made.
    ~Doors() override { SaveSystem::SetSaveListener({}); }

    // The door wakes once `setUp` has given it what the scene would.
    template <class Door>
    Door& MakeDoor(const std::function<void(Door&)>& setUp = {}) {
        GameObject& object = world.w.Make("Door");
        object.SetActive(false);
        object.transform().SetPosition(kDoorAt);
        object.AddComponent<BoxCollider2D>();
        auto& door = object.AddComponent<Door>();
        // A door that does not derive from LevelDoor skips this block at compile time and need not
        // have these fields.
        if constexpr (std::is_base_of_v<LevelDoor, Door>) {
            door.nameNextScenePC = "Vault_PC";
            door.nameNextSceneMobile = "Vault_Mobile";
            door.nextSceneNumber = kCodeNext;
            door.nextPositionX = kSpawnNext.x;
            door.nextPositionY = kSpawnNext.y;
        }
        // Runs after the common fields are filled in, so `setUp` may override them.
        if (setUp) setUp(door);
        object.SetActive(true);
        return door;
    }
    // The tag doubles as the object's name. The default place is 4 units left of the door, so
    // making a body does not open anything by itself.
    GameObject& MakeBody(const char* tag, Vec2 at = {-2.0f, 0.0f}) {
        GameObject& body = world.w.Make(tag);
        body.SetTag(tag);
        body.transform().SetPosition(at);
        body.AddComponent<Rigidbody2D>();
        body.AddComponent<CircleCollider2D>().SetRadius(0.3f);
        world.w.Step();
        return body;
    }
    // Puts the body against the door and lets the physics notice.
    void Touch(GameObject& body) {
        // The centre lands at x = 2 - 0.75 = 1.25, and with a radius of 0.3 the body's edge
        // reaches 1.55. Changing the radius or the offset can lose the contact that the tests
        // depend on.
        body.transform().SetPosition(kDoorAt - Vec2{0.75f, 0.0f});
        world.w.Step(2);
    }
    // Steps past the door's real-time wait.
    void Wait() {
        // The delay is read from the loading manager, so a change to it carries over to the tests.
        // The extra 0.1 s puts the clock past the moment of loading.
        world.w.StepSeconds(world.manager->LoadingManager()->DelayLevelTrasition() + 0.1);
    }
    std::string Active() const { return Scenes::ActiveName(); }
    SaveData& Save() { return world.Save(); }

    ServicesWorld world;
    // Members are built before the constructor's body runs, so the test data is already in place
    // when the Lobby loads.
    ScopedAssetOverlay overlay{std::filesystem::path(VB_TEST_DATA) / "world"};
    std::vector<SaveData> saves;
};

TEST_F(Doors, TheSequenceSavesTransitionsWaitsInRealTimeAndLoadsThePCScene) {
    auto& door = MakeDoor<DoorFinalVault>();
    // Set after the door has woken, so the door has to read the flags when it is touched.
    Save().arenasCompleted = Save().cutFinalVaultPassed = true;
    GameObject& bullet = MakeBody("PlayerBullet");
    // Both flags are already up, which leaves the tag as the only reason for the door to stay
    // shut.
    Touch(bullet);
    GameObject& player = MakeBody("Player");
    EXPECT_TRUE(saves.empty()) << "only the player opens a door";

    Touch(player);
    // The save is made at the touch, before the wait, and holds both the scene code and the spawn.
    // The scene change later adds no save of its own.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].dereDeviScene, kCodeNext);
    EXPECT_EQ(Vec2(saves[0].lastChackPointPos), kSpawnNext);
    EXPECT_TRUE(
        world.manager->LoadingManager()->_screenTransitionAnim->IsInState("TransitionStart"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(door.isPC);
    EXPECT_FALSE(door.isMobile);
    EXPECT_EQ(door._loadingManager.Get(), world.manager->LoadingManager());

    // Stops 0.1 s short of the delay. That margin has to cover the time already spent inside
    // Touch(), or the scene could change before the check.
    world.w.StepSeconds(door._loadingManager->DelayLevelTrasition() - 0.1);
    EXPECT_EQ(Active(), "Lobby") << "the wait runs in real time while the clock stands still";
    Wait();
    EXPECT_EQ(Active(), "Vault_PC");
    EXPECT_EQ(saves.size(), 1u);
}

class MobileDoors : public Doors {
  protected:
    MobileDoors() : Doors(true) {}
};

TEST_F(MobileDoors, TheMobileBuildLoadsTheMobileScene) {
    auto& door = MakeDoor<NormalDoorController>();
    EXPECT_TRUE(door.isMobile);
    EXPECT_FALSE(door.isPC);
    Touch(MakeBody("Player"));
    Wait();
    EXPECT_EQ(Active(), "Vault_Mobile");
}

// Each door, the flags its condition needs (all lowered first), and what the
// save looks like once the scene has changed.
struct DoorCase {
    const char* name;
    // Takes the fixture as an argument because each run of a case needs a new world to build its
    // door in.
    std::function<LevelDoor&(Doors&)> make;
    // The door must stay shut if any one of these is missing and open when all are set; an empty
    // list means that it opens unconditionally.
    std::vector<bool SaveData::*> needs;
    // Extra checks after the load; `saved` is the last save made.
    std::function<void(const SaveData& live, const SaveData& saved)> after;
};

class DoorTable : public Doors {
  public:
    // Turns a door type into a function value, so that doors of different classes can share one
    // column of the table.
    template <class Door>
    static std::function<LevelDoor&(Doors&)> Make() {
        // The return type has to be written out: a deduced one would drop the reference and return
        // the door by value.
        return [](Doors& d) -> LevelDoor& {
            return d.MakeDoor<Door>([&d](Door& door) {
                // This case gets no notice and no trigger area, only the collider from MakeDoor().
                // The Automatic fixture covers those parts.
                if constexpr (std::is_same_v<Door, AutomaticDoor>) {
                    door._automaticDoorAnim = &d.world.w.Make("Slide").AddComponent<Animator>();
                    door._audioDoorOpen = &d.world.w.Make("Sound").AddComponent<AudioSource>();
                }
                if constexpr (std::is_same_v<Door, LockedDoor1BankEntry>) {
                    auto& padlock = d.world.w.Make("Padlock").AddComponent<Animator>();
                    padlock.SetController("Padlock");
                    door._padlockAnimator = &padlock;
                }
            });
        };
    }
    // Test declares TestBody() as pure virtual; this empty override lets DoorTable be created as a
    // local variable.
    void TestBody() override {}
};

// The gold-vault door into an arena lowers its flag after the save when the
// arena is not cleared yet.
std::function<void(const SaveData&, const SaveData&)> LowersOnTheWayIn(bool SaveData::*flag) {
    // `flag` is captured by value because the returned check outlives this call. The live save and
    // the last recorded one must disagree, which proves that the flag was lowered after saving and
    // that the lowering was not saved again.
    return [flag](const SaveData& live, const SaveData& saved) {
        EXPECT_FALSE(live.*flag);
        EXPECT_TRUE(saved.*flag);
    };
}

// A plain TEST, because one fixture for the whole table would carry flags, saves and the changed
// scene from one case into the next.
TEST(DoorConditions, EachDoorOpensOnlyWithItsFlagsAndAddsItsOwnSteps) {
    using S = SaveData;
    const std::vector<DoorCase> cases = {
        {"NormalDoorController", DoorTable::Make<NormalDoorController>(), {}, nullptr},
        {"LockedDoor1BankEntry",
         DoorTable::Make<LockedDoor1BankEntry>(),
         {&S::getKey},
         [](const S& live, const S& saved) {
             EXPECT_TRUE(live.openLockedDoor);
             EXPECT_TRUE(saved.openLockedDoor);
         }},
        {"Door1Arena_01", DoorTable::Make<Door1Arena_01>(), {&S::arena1DoorOpened}, nullptr},
        {"Door1Arena_02", DoorTable::Make<Door1Arena_02>(), {&S::arena2DoorOpened}, nullptr},
        {"Door1Arena_03", DoorTable::Make<Door1Arena_03>(), {&S::arena3DoorOpened}, nullptr},
        {"Door1Arena_04", DoorTable::Make<Door1Arena_04>(), {&S::arena4DoorOpened}, nullptr},
        {"Door2GoldVault",
         DoorTable::Make<Door2GoldVault>(),
         {&S::arena1DoorOpened},
         LowersOnTheWayIn(&S::arena1DoorOpened)},
        {"Door3GoldVault",
         DoorTable::Make<Door3GoldVault>(),
         {&S::arena2DoorOpened},
         LowersOnTheWayIn(&S::arena2DoorOpened)},
        {"Door4GoldVault",
         DoorTable::Make<Door4GoldVault>(),
         {&S::arena3DoorOpened},
         LowersOnTheWayIn(&S::arena3DoorOpened)},
        {"Door5GoldVault",
         DoorTable::Make<Door5GoldVault>(),
         {&S::arena4DoorOpened},
         LowersOnTheWayIn(&S::arena4DoorOpened)},
        {"DoorFinalVault",
         DoorTable::Make<DoorFinalVault>(),
         {&S::arenasCompleted, &S::cutFinalVaultPassed},
         nullptr},
        {"Door1FinalVault", DoorTable::Make<Door1FinalVault>(), {}, nullptr},
        {"AutomaticDoor",
         DoorTable::Make<AutomaticDoor>(),
         {&S::repairedPowerPanel, &S::getBlueCard},
         nullptr},
    };
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With each needed flag missing in turn, the door stays shut.
        for (std::size_t missing = 0; missing < c.needs.size(); ++missing) {
            DoorTable t;
            c.make(t);
            // With two flags, the first pass sets false, true and the second true, false. Doors
            // that need no flag never enter this loop.
            for (std::size_t i = 0; i < c.needs.size(); ++i) t.Save().*c.needs[i] = i != missing;
            const SaveData before = t.Save();
            t.Touch(t.MakeBody("Player"));
            // The full delay is waited out even though nothing should happen, so that a late scene
            // change would be caught as well.
            t.Wait();
            EXPECT_TRUE(t.saves.empty());
            EXPECT_EQ(t.Active(), "Lobby");
            EXPECT_EQ(t.Save().dereDeviScene, before.dereDeviScene);
            EXPECT_FALSE(t.world.manager->LoadingManager()->_screenTransitionAnim->IsInState(
                "TransitionStart"));
        }
        DoorTable t;
        LevelDoor& door = c.make(t);
        // The padlock goes with the scene: look at it before the load.
        const auto* locked = dynamic_cast<LockedDoor1BankEntry*>(&door);
        // Stays empty for the other doors, which skips the padlock check below.
        const Ref<Animator> padlock = locked ? locked->_padlockAnimator : Ref<Animator>{};
        for (bool S::*flag : c.needs) t.Save().*flag = true;
        t.Touch(t.MakeBody("Player"));
        if (padlock) {
            EXPECT_TRUE(padlock->GetBool("OpenPadlock"));
        }
        t.Wait();
        EXPECT_EQ(t.Active(), "Vault_PC");
        ASSERT_FALSE(t.saves.empty());
        // The number of saves varies by door: the plain door makes two, the final vault's door
        // one. Only the last is sure to hold both the code and the spawn.
        const SaveData& last = t.saves.back();
        EXPECT_EQ(last.dereDeviScene, kCodeNext);
        EXPECT_EQ(Vec2(last.lastChackPointPos), kSpawnNext);
        // Called after the scene has changed, so the live save includes whatever the door did
        // after saving.
        if (c.after) c.after(t.Save(), last);
    }
}

TEST_F(Doors, ThePlainDoorSavesTheCodeThenTheSpawn) {
    MakeDoor<NormalDoorController>();
    const Vec2 spawnBefore = Save().lastChackPointPos;
    Touch(MakeBody("Player"));
    // Two saves, unlike the final vault's door: the first pairs the new scene code with the old
    // spawn, and only the second has both new values.
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].dereDeviScene, kCodeNext);
    EXPECT_EQ(Vec2(saves[0].lastChackPointPos), spawnBefore);
    EXPECT_EQ(Vec2(saves[1].lastChackPointPos), kSpawnNext);
}

TEST_F(Doors, TheLockedDoorOpensThePadlockInTheSameSaveAsTheNextScene) {
    auto& padlock = world.w.Make("Padlock").AddComponent<Animator>();
    padlock.SetController("Padlock");
    MakeDoor<LockedDoor1BankEntry>(
        [&](LockedDoor1BankEntry& door) { door._padlockAnimator = &padlock; });
    Save().getKey = true;
    Touch(MakeBody("Player"));
    // A single save means that there is no saved state with the padlock open and the old scene
    // code, or the other way round.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_TRUE(saves[0].openLockedDoor);
    EXPECT_EQ(saves[0].dereDeviScene, kCodeNext);
    // Setting the animator's bool is not enough to change its state; the step gives it time to
    // move to "Open".
    world.w.Step();
    EXPECT_TRUE(padlock.IsInState("Open"));
}

TEST_F(Doors, AClearedArenaKeepsItsDoorFlagOnTheWayIn) {
    MakeDoor<Door3GoldVault>();
    // This flag is what separates the test from the table, where the same door lowers
    // arena2DoorOpened on the way in.
    Save().arena2Completed = true;
    Touch(MakeBody("Player"));
    Wait();
    EXPECT_EQ(Active(), "Vault_PC");
    EXPECT_TRUE(Save().arena2DoorOpened);
}

TEST_F(Doors, AfterTheBossAndTheAlarmTheFinalVaultExitRunsStraightToTheClosingStory) {
    MakeDoor<Door1FinalVault>();
    Save().boss01Dead = Save().alarmTriggered = true;
    // A full copy, so that the checks below can show that the scene code and the spawn were left
    // alone.
    const SaveData before = Save();
    Touch(MakeBody("Player"));
    // Wait() is deliberately not called: the scene must have changed within the two steps of
    // Touch().
    EXPECT_EQ(Active(), "CutsceneFinal") << "no wait";
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(Save().dereDeviScene, before.dereDeviScene);
    EXPECT_EQ(Save().lastChackPointPos, before.lastChackPointPos);
    EXPECT_FALSE(
        world.manager->LoadingManager()->_screenTransitionAnim->IsInState("TransitionStart"));
}

// The sliding door with its notice: a trigger area around the solid door.
class Automatic : public Doors {
  protected:
    // Each call replaces the three pointers below. After the scene is loaded again, Make() must
    // run before they are used, because they still point at objects of the old scene.
    AutomaticDoor& Make() {
        slide = &world.w.Make("Slide").AddComponent<Animator>();
        slide->SetController("AutomaticDoor");
        sound = &world.w.Make("Sound").AddComponent<AudioSource>();
        notice = &world.w.Make("ClosedText");
        notice->SetActive(false);
        return MakeDoor<AutomaticDoor>([this](AutomaticDoor& door) {
            // A second collider on the same object; the one from MakeDoor() stays as the solid
            // door. Centred on x = 2 and 4 wide, this area runs from x = 0 to 4.
            auto& area = door.gameObject().template AddComponent<BoxCollider2D>();
            area.SetIsTrigger(true);
            area.SetSize({4.0f, 2.0f});
            door._automaticDoorAnim = slide;
            door._audioDoorOpen = sound;
            door.closedText = notice;
        });
    }
    // Near the door, inside its area, not touching it.
    void StandBy(GameObject& player) {
        // The centre lands at x = 0.4, so the body spans 0.1 to 0.7: inside the area that begins
        // at 0, but well short of the 1.55 that Touch() reaches.
        player.transform().SetPosition(kDoorAt - Vec2{1.6f, 0.0f});
        world.w.Step(5);  // in, then staying
    }
    void WalkAway(GameObject& player) {
        player.transform().SetPosition({-6.0f, 0.0f});
        world.w.Step(2);
    }

    Animator* slide = nullptr;
    AudioSource* sound = nullptr;
    GameObject* notice = nullptr;
};

TEST_F(Automatic, WithoutTheCardItStaysShutAndItsNoticeShowsToThePlayerNearby) {
    Make();
    // With the panel repaired, the missing card is the only thing keeping the door shut.
    Save().repairedPowerPanel = true;
    GameObject& crate = MakeBody("Box");
    StandBy(crate);
    EXPECT_FALSE(notice->ActiveSelf()) << "only the player reads the notice";
    WalkAway(crate);
    // Made at x = -2, outside the area, so the notice can only come from StandBy().
    GameObject& player = MakeBody("Player");
    StandBy(player);
    EXPECT_TRUE(notice->ActiveSelf());
    Touch(player);
    Wait();
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(Active(), "Lobby");
    WalkAway(player);
    EXPECT_FALSE(notice->ActiveSelf());
}

TEST_F(Automatic, TheFirstOpeningSlidesAndSoundsOnceAndTheNextSceneIsSavedAfterTheWait) {
    Make();
    // Set after the door has woken shut, so the touch is what opens it.
    Save().repairedPowerPanel = Save().getBlueCard = true;
    const int codeBefore = Save().dereDeviScene;
    Touch(MakeBody("Player"));
    // This door saves twice: first that it is open, with the old scene code, and the next scene
    // only after the wait. Someone who quits in between is still on this floor in the save.
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_TRUE(saves[0].openAutomaticDoor);
    EXPECT_EQ(saves[0].dereDeviScene, codeBefore) << "the next scene waits for the wait";
    EXPECT_EQ(sound->clip.name, "fx/51");
    EXPECT_TRUE(slide->GetBool("automaticDoorOpen"));
    Wait();
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].dereDeviScene, kCodeNext);
    EXPECT_EQ(Vec2(saves[1].lastChackPointPos), kSpawnNext);
    EXPECT_EQ(Active(), "Vault_PC");

    // Back again: it shows open from the start and goes straight through, silently.
    world.w.engine.LoadSceneNow("Lobby");
    // The level component went with the old scene, and the transition still needs a current
    // session to ask.
    world.w.Make("Level").AddComponent<StillLevel>();
    world.w.StepSeconds(1.0);  // the transition hands the clock back
    saves.clear();
    Make();
    // openAutomaticDoor is still up in the live save, so the door shows open on waking, before
    // anyone comes near.
    EXPECT_TRUE(slide->GetBool("automaticDoorOpen"));
    GameObject& player = MakeBody("Player");
    StandBy(player);
    EXPECT_FALSE(notice->ActiveSelf());
    Touch(player);
    // The audio source is new, so an empty clip name shows that the door never gave it a sound.
    EXPECT_TRUE(sound->clip.name.empty());
    EXPECT_TRUE(saves.empty());
    Wait();
    // Only the save for the next scene remains; the opening is not saved a second time.
    EXPECT_EQ(saves.size(), 1u);
    EXPECT_EQ(Active(), "Vault_PC");
}

TEST_F(Automatic, ABrokenPanelShutsAnOpenedDoorAndBringsTheNoticeBack) {
    // These go in before Make() because the first check is about how the door wakes: the saved
    // opening must not win over the broken panel.
    Save().openAutomaticDoor = Save().getBlueCard = true;
    Save().repairedPowerPanel = false;
    Make();
    EXPECT_FALSE(slide->GetBool("automaticDoorOpen"));
    GameObject& player = MakeBody("Player");
    StandBy(player);
    EXPECT_TRUE(notice->ActiveSelf());
    Touch(player);
    Wait();
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(Active(), "Lobby");
}

TEST_F(Doors, TheSecretDoorMovesThePlayerOnTheSameFloorAndSavesOnlyTheSpawn) {
    auto& sound = world.w.Make("Sound").AddComponent<AudioSource>();
    auto& door = MakeDoor<SecretDoor1ComputersRoom>([&](SecretDoor1ComputersRoom& d) {
        d.nextPositionX = -5.0f;
        d.nextPositionY = 6.0f;
        d._audioSourceDoor = &sound;
    });
    GameObject& player = MakeBody("Player");
    // The door is made before the player, so it has to find its player by the end of the step in
    // MakeBody().
    EXPECT_EQ(door._player.Get(), &player);
    const int code = Save().dereDeviScene;
    Touch(player);
    EXPECT_EQ(player.transform().Position(), Vec2(-5.0f, 6.0f));
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(Vec2(saves[0].lastChackPointPos), Vec2(-5.0f, 6.0f));
    // The scene code must stay as it was because the player has not left the floor.
    EXPECT_EQ(saves[0].dereDeviScene, code);
    EXPECT_EQ(sound.clip.name, "fx/4");
    Wait();
    EXPECT_EQ(Active(), "Lobby");
    // Further physics steps give the rigid body a chance to pull the player back, which would
    // happen if only the transform had been moved.
    world.w.Step(5);
    EXPECT_EQ(player.transform().Position(), Vec2(-5.0f, 6.0f)) << "the body went along";
}

}  // namespace
}  // namespace vb::test
