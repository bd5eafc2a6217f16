/*
 * Opens single floors of the bank in a test world and checks what their scripts make of the save,
 * then follows the one-time cutscenes from start to finish. The Floor fixture ties it together: a
 * test edits the live save, calls Open() to load the scene, and steps frames, because the scripts
 * start with the first Step(). Table tests build a new Floor for each row and compare objects,
 * animators and positions with the flags. The cutscene tests watch the clock, the pause, the HUD
 * and the passed flag, which have to change together. SaveSystem and Time are global, so Floors
 * follow one another and are not alive side by side.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.hpp"
#include "enemies/CardBombermanController.hpp"
#include "platform/SceneFile.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/render/Lighting.hpp"
#include "platform/timeline/TimelineDirector.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"
#include "session/CameraTarget.hpp"
#include "session/GameController.hpp"
#include "world/levels/CutsceneManager.hpp"
#include "world/levels/Lv2.hpp"
#include "world/levels/Lv4.hpp"

namespace vb::test {
namespace {

// The game on one of the bank's floors, opened as a door would open it, with
// the save of this test alone. The floor's guards are sent away: they would
// only get in the way of what the floor shows.
class Floor {
  public:
    // The save folder is set before GameManager is created, so that whatever the services load
    // comes from this test's folder. The default folder argument is evaluated on each call. The
    // listener captures this, so a Floor must stay where it was built.
    explicit Floor(bool mobile = false, std::filesystem::path folder = TestFolder("floor"))
        : saveFolder(std::move(folder)), w(1, mobile) {
        SaveSystem::SetSaveFolder(saveFolder);
        Instantiate(TemplateRef{"GameManager"});
        SaveSystem::SetSaveListener([this](const SaveData& d) { saves.push_back(d); });
    }
    // The listener goes first: it points into this object, and SaveSystem is static and outlives
    // it. The body runs before the members are destroyed, so saves still exists while the listener
    // can be called.
    ~Floor() {
        SaveSystem::SetSaveListener({});
        SaveSystem::SetSaveFolder({});
    }

    // Loads the floor; its scripts start with the first Step().
    void Open(const std::string& floor) {
        // The platform suffix comes from the world's own configuration, so tests pass the bare
        // name: "BankEntry" loads "BankEntry_PC", or "BankEntry_Mobile" in a mobile world.
        w.engine.LoadSceneNow(floor + (w.engine.config().isMobile ? "_Mobile" : "_PC"));
        // A floor may lack either group; a missing one is skipped instead of failing the test.
        for (const char* group : {"Cops", "Enemies"})
            if (GameObject* enemies = w.engine.ActiveScene().FindPath(group))
                enemies->SetActive(false);
    }
    // Throws on a missing object, which fails the test with the path in its message. Shown() goes
    // through here too, so a mistyped path cannot pass for a hidden object.
    GameObject& At(const std::string& path) {
        GameObject* object = w.engine.ActiveScene().FindPath(path);
        if (!object) throw std::runtime_error("no " + path + " in " + Scenes::ActiveName());
        return *object;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* component = At(path).GetComponent<T>();
        if (!component) throw std::runtime_error("nothing of that kind on " + path);
        return *component;
    }
    // Asks about the whole chain of parents: an object that is active itself but sits under a
    // hidden parent counts as not shown.
    bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
    // The live data, not a copy. Flags set through it before Open() are what the floor's scripts
    // read, and a reference kept across Open() shows what they wrote.
    SaveData& Save() { return SaveSystem::LocalData(); }
    // Valid once a floor is open; the result is dereferenced without a check, as is the player
    // found by tag below.
    GameController& Level() { return *GameController::Instance(); }
    Animator& PlayerAnimator() { return *FindWithTag("Player")->GetComponent<Animator>(); }

    const std::filesystem::path saveFolder;
    TestWorld w;
    // Copies of the data as it stood at each save, oldest first, so saves.back() tells what was
    // last written even if the live data has moved on.
    std::vector<SaveData> saves;
};

// Every flag the floors read, lowered, with the first-arrival cutscenes seen,
// so a table row names only what it changes.
void Quiet(SaveData& s) {
    s = SaveData{};
    // Without these two the first frames of ComputersRoom and MoneyVault would start a cutscene,
    // which stops the clock and takes the pause and the HUD away.
    s.cutCameraSecurityPassed = s.cutBombermanPassed = true;
}

// The rows pin down two rules: the hint shows with the key in hand and the door still shut, and
// the padlock reads "Open" when both the key and the opened door are in the save.
TEST(Lv1, ThePadlockedDoorsHintAndPadlockFollowTheKeyAndTheDoor) {
    const struct {
        bool getKey, openLockedDoor, hint;
        const char* padlock;
    } cases[] = {
        {false, false, false, "Locked"},
        {true, false, true, "Locked"},
        {true, true, false, "Open"},
        // Only a door opened with the key springs the padlock.
        {false, true, false, "Locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.getKey << ", door " << c.openLockedDoor);
        Floor floor;
        Quiet(floor.Save());
        floor.Save().getKey = c.getKey;
        floor.Save().openLockedDoor = c.openLockedDoor;
        floor.Open("BankEntry");
        floor.w.Step(3);
        EXPECT_EQ(floor.Shown("LevelScript/KeyHint"), c.hint);
        EXPECT_EQ(floor.Get<Animator>("Doors/LockedDoor/Padlock").CurrentState(), c.padlock);
    }
}

// Three separate rules are read from one table. The picture moves with the puzzle alone; the key
// shows with the puzzle done and the key not yet taken; the hint shows with the key taken and the
// door not yet opened.
TEST(Lv2, ThePictureTheKeyAndTheWayBackFollowThePuzzleAndTheKey) {
    const Vec2 hanging{-11.0f, 5.4f};
    const struct {
        bool completePuzzle, getKey, openLockedDoor;
        Vec2 picture;
        bool key, hint;
    } cases[] = {
        {false, false, false, hanging, false, false},
        {true, false, false, Lv2::kPictureMoved, true, false},
        {true, true, false, Lv2::kPictureMoved, false, true},
        {true, true, true, Lv2::kPictureMoved, false, false},
        // The key shows only behind a moved picture.
        {false, false, true, hanging, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "puzzle " << c.completePuzzle << ", key " << c.getKey
                                        << ", door " << c.openLockedDoor);
        Floor floor;
        Quiet(floor.Save());
        // Both flags move together. A completed puzzle whose cutscene is unseen is the left-off
        // case, which has a test of its own below.
        floor.Save().completePuzzle = floor.Save().cutComputersPuzzlePassed = c.completePuzzle;
        floor.Save().getKey = c.getKey;
        floor.Save().openLockedDoor = c.openLockedDoor;
        floor.Open("ComputersRoom");
        floor.w.Step(3);
        EXPECT_EQ(floor.At("Places/Picture").transform().Position(), c.picture);
        EXPECT_EQ(floor.Shown("Places/Key1"), c.key);
        EXPECT_EQ(floor.Shown("LevelScript/KeyHint"), c.hint);
        EXPECT_FALSE(floor.Shown("Places/CutsceneComputersPuzzle"));
        EXPECT_FALSE(floor.Shown("Places/CutsceneCameraSecurity"));
    }
}

// Before passedLv3 is set, the lasers stay as they were even with the panel repaired (second row).
// After it, they are on exactly when the panel is repaired. The last two rows start the lasers in
// the opposite state to the one expected, so a script that did nothing would fail them.
TEST(Lv3, TheLasersFollowThePowerPanelOnceTheMoneyVaultWasReached) {
    const struct {
        bool passedLv3, repairedPowerPanel, switchedOffFirst, lasers;
    } cases[] = {
        // The first time through, the floor keeps them as it set them.
        {false, false, false, true},
        {false, true, true, false},
        {true, false, false, false},
        {true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "passed " << c.passedLv3 << ", panel " << c.repairedPowerPanel);
        Floor floor;
        Quiet(floor.Save());
        floor.Save().passedLv3 = c.passedLv3;
        floor.Save().repairedPowerPanel = c.repairedPowerPanel;
        floor.Open("DeathRow");
        // Set after the load but before the first Step(), so the floor's scripts find the lasers
        // in this state when they start.
        for (const char* laser : {"Places/Laser1", "Places/Laser2", "Places/Laser3"})
            floor.At(laser).SetActive(!c.switchedOffFirst);
        floor.w.Step(3);
        for (const char* laser : {"Places/Laser1", "Places/Laser2", "Places/Laser3"})
            EXPECT_EQ(floor.Shown(laser), c.lasers) << laser;
    }
}

// The door follows the panel, the card shows for a dead thrower whose card has not been taken, and
// the hint shows from taking the card until the automatic door is opened.
TEST(Lv4, TheGridDoorTheCardAndTheThrowerFollowTheSave) {
    const Vec2 asPlaced = Lv4::kGridDoorShut;
    const struct {
        bool cutBombermanPassed, repairedPowerPanel, cardBombermanDied, getBlueCard,
            openAutomaticDoor;
        Vec2 gridDoor;
        bool card, hint;
    } cases[] = {
        {true, false, false, false, false, Lv4::kGridDoorShut, false, false},
        {true, true, false, false, false, Lv4::kGridDoorOpen, false, false},
        {true, false, true, false, false, Lv4::kGridDoorShut, true, false},
        {true, true, true, true, false, Lv4::kGridDoorOpen, false, true},
        {true, true, true, true, true, Lv4::kGridDoorOpen, false, false},
        // While the first cutscene plays the door is left where it stands.
        {false, false, false, false, false, asPlaced + Vec2{0.0f, 3.0f}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "cutscene " << c.cutBombermanPassed << ", panel " << c.repairedPowerPanel
                     << ", thrower died " << c.cardBombermanDied << ", card " << c.getBlueCard
                     << ", door " << c.openAutomaticDoor);
        Floor floor;
        Quiet(floor.Save());
        // Stays bound to the live data while the floor loads and runs, so the last check of the
        // row reads what the floor itself wrote.
        SaveData& s = floor.Save();
        s.cutBombermanPassed = c.cutBombermanPassed;
        s.repairedPowerPanel = c.repairedPowerPanel;
        // The two go together, as a thrower that died on an earlier visit has also dropped the
        // card.
        s.cardBombermanDied = s.droppedBlueCard = c.cardBombermanDied;
        s.getBlueCard = c.getBlueCard;
        s.openAutomaticDoor = c.openAutomaticDoor;
        floor.Open("MoneyVault");
        // Starts the door 3 units above its shut place, so a row expecting it shut proves that a
        // script put it there. In the last row the same offset must survive untouched.
        floor.At("GridDoor").transform().SetPosition(asPlaced + Vec2{0.0f, 3.0f});
        floor.w.Step(3);
        EXPECT_EQ(floor.At("GridDoor").transform().Position(), c.gridDoor);
        EXPECT_EQ(floor.Shown("Places/BlueCard1"), c.card);
        EXPECT_EQ(floor.Shown("LevelScript/CardHint"), c.hint);
        // A thrower that fell on an earlier visit lies dead from the first frames.
        const bool standing =
            floor.At("Places/CardBomberman").GetComponent<CardBombermanController>();
        // The controller component is the sign of a living thrower: the body stays in the scene
        // either way, so the object's presence would tell nothing.
        EXPECT_EQ(standing, !c.cardBombermanDied);
        EXPECT_TRUE(s.passedLv3) << "reaching this floor passes the laser floor";
    }
}

TEST(Lv4, ReachingTheFloorMarksTheLaserFloorPassedInTheSaveFile) {
    Floor floor;
    Quiet(floor.Save());
    floor.Open("MoneyVault");
    // Load() is asked instead of the live data, and no frame has been stepped: the flag has to be
    // set and written while the scene loads.
    EXPECT_TRUE(SaveSystem::Load().passedLv3);
}

// Dark until its repair, the money vault still shows where its panel is and
// the way there: a glow at the panel, and lit marks on the floor no further
// apart than a few steps from where the player comes in.
TEST(Lv4, InTheDarkThePanelGlowsAndLitMarksLeadToItFromTheWayIn) {
    Floor floor;
    Quiet(floor.Save());
    // The walk along the marks below starts from this same point, so the two must be changed
    // together.
    floor.Save().lastChackPointPos = {31.5f, 0.0f};  // the door from the death row
    floor.Open("MoneyVault");
    floor.w.Step(2);
    const LightField dark = GatherLights(floor.w.engine);
    ASSERT_TRUE(dark.inUse);
    // The three weights add up to 1, so pure white at full strength gives 1 and the margins below
    // are fractions of that. Green counts most and blue least.
    const auto brightness = [](Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
    const float ambient = brightness(dark.ambient);
    const Vec2 panel = floor.At("Places/PowerPanel").transform().Position();
    // Measured against the ambient light and not against zero, so raising the room's general light
    // does not pass for a glow.
    EXPECT_GT(brightness(dark.At(panel)), ambient + 0.5f) << "the panel glows";

    std::vector<Vec2> marks;
    // The order of the children is the order of the walk: the first mark must be the one nearest
    // the way in, since the gaps are measured from each mark to the next.
    for (GameObject* mark : floor.At("Places/PanelWay").Children()) {
        marks.push_back(mark->transform().Position());
        EXPECT_GT(brightness(dark.At(marks.back())), ambient + 0.4f) << mark->Path() << " is lit";
    }
    // Stops here with too few marks; with none at all the loops above and below would have nothing
    // to check.
    ASSERT_GE(marks.size(), 5u);
    Vec2 at{31.5f, 0.0f};
    for (const Vec2 mark : marks) {
        // The first gap is from the way in to the first mark; from then on it is from mark to
        // mark. The stretch from the last mark to the panel has its own, shorter limit.
        EXPECT_LT(Vec2::Distance(at, mark), 4.5f) << "a gap in the way before " << mark.x << ", " << mark.y;
        at = mark;
    }
    EXPECT_LT(Vec2::Distance(at, panel), 3.0f) << "the last mark is by the panel";
}

// The row of a one-time cutscene: its floor, the flags the floor opens with,
// what starts it (nothing for a first-arrival one) and what it must do.
struct CutsceneCase {
    const char* name;
    const char* floor;
    // Applied to a fresh save before the floor is opened.
    std::function<void(SaveData&)> before;
    std::function<void(Floor&)> trigger;
    // The play operation alone, as its caller would call it again.
    std::function<void()> play;
    // Path of the object that is shown while the cutscene runs and hidden otherwise; it is also
    // the prefix by which its sounds are recognised.
    const char* object;
    const char* manager;
    // A pointer to member, so the same row can read its flag from the live save, from a recorded
    // copy and from the data of a new run.
    bool SaveData::*passed;
    // The time scale expected while it runs. Zero means the timeline and the HUD's delay have to
    // advance in real time.
    float clockDuring;
};

void PlayComputersPuzzle() {
    FindObjectOfType<Lv2>()->PlayCutsceneComputersPuzzle();
}
void PlayWirePuzzle() {
    FindObjectOfType<Lv4>()->PlayCutsceneWirePuzzle();
}
void ComputersPuzzleSolved(Floor& f) {
    // As the pipe puzzle leaves things: solved, saved, the clock stopped.
    f.Save().completePuzzle = true;
    // This save is made with the cutscene's flag still down, so the test that follows has to look
    // at the latest save and not just at any.
    SaveSystem::Save();
    Time::SetTimeScale(0.0f);
    PlayComputersPuzzle();
}
void PowerPanelRepaired(Floor& f) {
    // As the wire puzzle leaves things: repaired, saved, the clock running.
    f.Save().repairedPowerPanel = true;
    SaveSystem::Save();
    // The clock is left running on purpose: the cutscene itself must stop it, as the row's
    // clockDuring of 0 demands.
    Time::SetTimeScale(1.0f);
    PlayWirePuzzle();
}

// The rows without a trigger need no preparation, because a default save has their flag down and
// arriving starts them. The other two mark the first-arrival cutscene of their floor as seen, or
// it would play in their place.
const std::vector<CutsceneCase>& Cutscenes() {
    static const std::vector<CutsceneCase> cases = {
        {"CameraSecurity", "ComputersRoom", [](SaveData&) {}, nullptr, nullptr,
         "Places/CutsceneCameraSecurity", "LevelScript/CutCameraSecurity",
         &SaveData::cutCameraSecurityPassed, 0.0f},
        {"ComputersPuzzle", "ComputersRoom", [](SaveData& s) { s.cutCameraSecurityPassed = true; },
         ComputersPuzzleSolved, PlayComputersPuzzle, "Places/CutsceneComputersPuzzle",
         "LevelScript/CutComputersPuzzle", &SaveData::cutComputersPuzzlePassed, 0.0f},
        {"Bomberman", "MoneyVault", [](SaveData&) {}, nullptr, nullptr, "Places/CutsceneBomberman",
         "LevelScript/CutBomberman", &SaveData::cutBombermanPassed, 0.0f},
        {"WirePuzzle", "MoneyVault", [](SaveData& s) { s.cutBombermanPassed = true; },
         PowerPanelRepaired, PlayWirePuzzle, "Places/CutsceneWirePuzzle",
         "LevelScript/CutWirePuzzle", &SaveData::cutWirePuzzlePassed, 0.0f},
    };
    return cases;
}

// The parameter is a row of the table and whether the world is mobile; four rows by two platforms
// make eight tests.
class OneTimeCutscenes : public testing::TestWithParam<std::tuple<CutsceneCase, bool>> {};

// Goes through three visits: the one on which the cutscene plays, a second in the same game, and
// one in a new Floor on the same folder. The first Floor sits in its own block so that its
// destructor has released the global save settings before the second takes them.
TEST_P(OneTimeCutscenes, PlayOnceMarkTheirFlagAndNeverPlayAgain) {
    const auto& [c, mobile] = GetParam();
    const std::filesystem::path folder = TestFolder("cutscene");
    {
        Floor floor(mobile, folder);
        SaveData& s = floor.Save();
        // Not Quiet(): that would mark the first-arrival cutscenes as seen.
        s = SaveData{};
        // A value unlikely to be met by chance, so the volumes checked at the end must have come
        // from the save.
        s.sfxVolume = 0.4f;
        c.before(s);
        floor.Open(c.floor);
        floor.PlayerAnimator().SetBool("hitDamage", true);  // hurt as the cutscene starts
        floor.w.Step();
        if (c.trigger) {
            EXPECT_FALSE(floor.Shown(c.object)) << "nothing plays before its moment";
            // Raised again because the cutscene starts only now; the first one was set for those
            // that start on arrival.
            floor.PlayerAnimator().SetBool("hitDamage", true);
            c.trigger(floor);
            floor.w.Step();
        }
        auto& manager = floor.Get<CutsceneManager>(c.manager);
        ASSERT_FALSE(manager.IsCutsceneFinished());
        EXPECT_TRUE(floor.Shown(c.object));
        EXPECT_FALSE(floor.Level().CanPause());
        EXPECT_TRUE(floor.Level().RunningCutscene());
        EXPECT_EQ(Time::TimeScale(), c.clockDuring);
        EXPECT_FALSE(floor.PlayerAnimator().GetBool("hitDamage"));
        EXPECT_TRUE(floor.Shown("Canvas/HUD")) << "the HUD waits a moment";
        // The HUD is still shown after the first frame and gone 0.12 seconds later. With the time
        // scale at 0, a delay counted in game time would not run out.
        floor.w.StepSeconds(0.12);
        EXPECT_FALSE(floor.Shown("Canvas/HUD")) << "the HUD goes in real time, the clock stopped";
        EXPECT_FALSE(s.*c.passed);

        // The 0.12 seconds already stepped come on top, so the timeline has surely reached its
        // end.
        floor.w.StepSeconds(manager._cutsceneDirector->Length() + 0.1);
        EXPECT_TRUE(manager.IsCutsceneFinished());
        // Its sounds came from the shared effects, at the player's effect volume.
        int heard = 0;
        // PlayedSounds() covers the whole world, so the sounds are narrowed to sources whose path
        // begins with the cutscene's object.
        for (const auto& sound : floor.w.engine.GetSystem<AudioSystem>().PlayedSounds())
            if (sound.source.starts_with(c.object)) {
                ++heard;
                EXPECT_TRUE(sound.clip.starts_with("fx/")) << sound.clip;
            }
        EXPECT_GT(heard, 0) << "a cutscene the player does not hear";
        // The argument takes in inactive children, which is needed here since the object is hidden
        // again by now.
        for (AudioSource* source : floor.At(c.object).GetComponentsInChildren<AudioSource>(true))
            if (source->clip) {
                EXPECT_FLOAT_EQ(source->volume, 0.4f) << source->gameObject().Path();
            }
        EXPECT_TRUE(s.*c.passed);
        ASSERT_FALSE(floor.saves.empty());
        // The triggered cutscenes already left one save with the flag down, so it is the last one
        // that counts.
        EXPECT_TRUE(floor.saves.back().*c.passed) << "the flag is saved as it is set";
        EXPECT_FALSE(floor.Shown(c.object));
        EXPECT_TRUE(floor.Shown("Canvas/HUD"));
        EXPECT_TRUE(floor.Level().CanPause());
        EXPECT_FALSE(floor.Level().RunningCutscene());
        EXPECT_EQ(Time::TimeScale(), 1.0f);

        // The next visit, with its moment come again.
        floor.Open(c.floor);
        floor.w.Step();
        // Calls play and not trigger: the pipe puzzle's trigger stops the clock itself, and the
        // check below that the clock is running would then say nothing about the refused cutscene.
        if (c.play) c.play();
        floor.w.Step(3);
        EXPECT_FALSE(floor.Shown(c.object)) << "played again on the next visit";
        EXPECT_TRUE(floor.Get<CutsceneManager>(c.manager).IsCutsceneFinished());
        EXPECT_TRUE(floor.Level().CanPause());
        EXPECT_EQ(Time::TimeScale(), 1.0f);
    }
    // A new run of the game, from the save file.
    Floor again(mobile, folder);
    // Checked before the floor opens, so the flag can only have come from the file that the first
    // run wrote.
    ASSERT_TRUE(again.Save().*c.passed);
    again.Open(c.floor);
    again.w.Step();
    if (c.play) c.play();
    again.w.Step(3);
    EXPECT_FALSE(again.Shown(c.object)) << "played again after a load";
    EXPECT_TRUE(again.Get<CutsceneManager>(c.manager).IsCutsceneFinished());
    EXPECT_TRUE(again.Level().CanPause());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Floors, OneTimeCutscenes,
                         testing::Combine(testing::ValuesIn(Cutscenes()), testing::Bool()),
                         [](const auto& info) {
                             // Gives names such as "WirePuzzle_Mobile". They have to be unique
                             // within the suite and made of letters, digits and underscores.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Mobile" : "_PC");
                         });

TEST(OneTimeCutscene, EscapeCannotPauseAndTheCameraTargetHoldsWhileOneRuns) {
    Floor floor;
    Quiet(floor.Save());
    floor.Open("ComputersRoom");
    floor.w.Step(3);
    auto& target = floor.Get<CameraTarget>("Cameras/CameraTarget");
    const Vec2 before = target.transform().Position();
    // With the clock running, so the target's steps would move it if it were free.
    floor.Save().completePuzzle = true;
    FindObjectOfType<Lv2>()->PlayCutsceneComputersPuzzle();
    Time::SetTimeScale(1.0f);  // the cutscene stops the clock; the target must hold even without
    floor.w.input().SetPointer({1280, 720});
    floor.w.Press(Key::Escape);
    floor.w.Step(30);
    // Let go here so that the Press further down is a new one and not the same key still held.
    floor.w.Release(Key::Escape);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(floor.Level().isOpenPaused);
    EXPECT_FALSE(floor.Shown("Canvas/PausePanel"));
    EXPECT_EQ(target.transform().Position(), before);

    // Long enough for the rest of the timeline; the ASSERT after it stops the test if the timeline
    // ever outgrows this.
    floor.w.StepSeconds(6);
    ASSERT_TRUE(floor.Save().cutComputersPuzzlePassed);
    EXPECT_NE(target.transform().Position(), before) << "once it is over the target follows";
    floor.w.Press(Key::Escape);
    floor.w.Step(3);
    EXPECT_TRUE(floor.Level().isOpenPaused) << "and Escape pauses again";
}

TEST(OneTimeCutscene, ArrivingThroughADoorTheCutsceneKeepsTheGameStoppedPastTheFade) {
    Floor floor;
    // A plain default save, so that ComputersRoom counts as a first arrival and its camera
    // cutscene is due.
    floor.Save() = SaveData{};
    floor.Open("BankEntry");
    floor.w.Step(2);
    // Against the stairs up, from the floor's side.
    FindWithTag("Player")->transform().SetPosition(
        floor.At("Doors/DoorComputersRoom").transform().Position() + Vec2{0.0f, -0.6f});
    const auto& loading = *GameManager::Instance()->LoadingManager();
    // Waits out the delay before the scene changes, then below the fade. The two are separate
    // because the cutscene starts under the fade, whose end must not set the clock going again.
    // This floor is loaded by the door and not by Open(), so its guards stay.
    floor.w.StepSeconds(loading.DelayLevelTrasition() + 0.1);
    ASSERT_EQ(Scenes::ActiveName(), "ComputersRoom_PC");
    floor.w.StepSeconds(loading.screenTrasitionTime + 0.5);
    EXPECT_TRUE(floor.Shown("Places/CutsceneCameraSecurity"));
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the fade's end left the cutscene's clock alone";
    EXPECT_FALSE(floor.Level().CanPause());
    floor.w.StepSeconds(7);
    EXPECT_TRUE(floor.Save().cutCameraSecurityPassed);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(floor.Level().CanPause());
}

TEST(OneTimeCutscene, ALeftOffComputersCutsceneIsMarkedPassedOnTheFirstFrameBack) {
    Floor floor;
    Quiet(floor.Save());
    // Quiet() leaves cutComputersPuzzlePassed down, so the puzzle is solved with its cutscene
    // unmarked, as a game closed halfway would leave it.
    floor.Save().completePuzzle = true;  // the game was left during its cutscene
    floor.Open("ComputersRoom");
    // Takes the pause away first, so the check below shows the floor handing it back and not
    // merely a default.
    floor.Level().SetCanPause(false);
    floor.w.Step();
    EXPECT_TRUE(floor.Save().cutComputersPuzzlePassed);
    EXPECT_FALSE(floor.Shown("Places/CutsceneComputersPuzzle"));
    EXPECT_FALSE(
        floor.Get<CutsceneManager>("LevelScript/CutComputersPuzzle")._cutsceneDirector->IsPlaying())
        << "not played again";
    EXPECT_TRUE(floor.Level().CanPause());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // Well past the 0.12 seconds within which a running cutscene hides the HUD, so a hide still
    // pending would show up here.
    floor.w.StepSeconds(0.3);
    EXPECT_TRUE(floor.Shown("Canvas/HUD"));
}

// The cutscene's own flag is down, so arrival alone would start it; the repaired panel must be
// enough to hold it back.
TEST(OneTimeCutscene, TheThrowersCutsceneDoesNotPlayWithThePanelRepaired) {
    Floor floor;
    floor.Save() = SaveData{};
    floor.Save().repairedPowerPanel = true;
    floor.Open("MoneyVault");
    floor.w.Step(3);
    EXPECT_FALSE(floor.Shown("Places/CutsceneBomberman"));
    EXPECT_FALSE(floor.Level().RunningCutscene());
    EXPECT_TRUE(floor.Level().CanPause());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST(OneTimeCutscene, ATimelineThatNeverEndsIsGivenUpAndTheGameGoesOn) {
    Floor floor;
    floor.Save() = SaveData{};
    floor.Open("ComputersRoom");
    // A director on the game clock never moves while its cutscene stops the clock.
    auto& manager = floor.Get<CutsceneManager>("LevelScript/CutCameraSecurity");
    manager._cutsceneDirector->updateMode = TimelineUpdateMode::GameTime;
    floor.w.Step();
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    const float length = manager._cutsceneDirector->Length();
    // Together with the frame before, this brings the cutscene just to its length. It may be given
    // up only after kOverrunGrace more, which the next wait covers.
    floor.w.StepSeconds(length);
    EXPECT_FALSE(manager.IsCutsceneFinished()) << "a slow timeline is given its length";
    // Opened only now, to catch what is logged as the cutscene is given up.
    CapturedLog log;
    floor.w.StepSeconds(CutsceneManager::kOverrunGrace + 0.1);
    EXPECT_TRUE(manager.IsCutsceneFinished());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(floor.Level().CanPause());
    EXPECT_FALSE(floor.Level().RunningCutscene());
    EXPECT_TRUE(floor.Shown("Canvas/HUD"));
    EXPECT_TRUE(floor.Save().cutCameraSecurityPassed);
    EXPECT_FALSE(floor.Shown("Places/CutsceneCameraSecurity"));
    bool told = false;
    for (const std::string& line : log.Lines())
        told = told || line.find("CutCameraSecurity") != std::string::npos;
    EXPECT_TRUE(told) << "the log names the stuck cutscene";
}

// What a cutscene shows undone while it plays (the repaired panel broken
// again, however that came about): it still ends with its timeline, giving
// back the clock, the pause and the HUD, and is not marked seen, so it plays
// at the next repair.
TEST(OneTimeCutscene, OneWhoseMomentIsUndoneWhileItPlaysEndsUnmarked) {
    Floor floor;
    Quiet(floor.Save());
    floor.Open("MoneyVault");
    floor.w.Step();
    floor.Save().repairedPowerPanel = true;
    SaveSystem::Save();
    FindObjectOfType<Lv4>()->PlayCutsceneWirePuzzle();
    floor.w.Step();
    ASSERT_TRUE(floor.Level().RunningCutscene());
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    // Lowered in the live data in the middle of the timeline, after the start has been confirmed,
    // so that the end finds its reason gone.
    floor.Save().repairedPowerPanel = false;
    auto& manager = floor.Get<CutsceneManager>("LevelScript/CutWirePuzzle");
    CapturedLog log;
    floor.w.StepSeconds(manager._cutsceneDirector->Length() + 0.2);
    EXPECT_FALSE(floor.Level().RunningCutscene());
    EXPECT_TRUE(floor.Level().CanPause());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(floor.Shown("Canvas/HUD"));
    EXPECT_FALSE(floor.Shown("Places/CutsceneWirePuzzle"));
    EXPECT_FALSE(floor.Save().cutWirePuzzlePassed);
    bool told = false;
    // Looks at warnings alone: a message at a lower level would not satisfy this test.
    for (const std::string& line : log.Lines(LogLevel::Warning))
        told = told || line.find("not marked passed") != std::string::npos;
    EXPECT_TRUE(told);

    floor.Save().repairedPowerPanel = true;
    FindObjectOfType<Lv4>()->PlayCutsceneWirePuzzle();
    // The manager reference is still good because no scene was loaded in between. This second play
    // has to run its full length again.
    floor.w.StepSeconds(manager._cutsceneDirector->Length() + 0.2);
    EXPECT_TRUE(floor.Save().cutWirePuzzlePassed) << "the next repair plays and marks it";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST(OneTimeCutscene, OneOverBeforeTheHudWouldGoLeavesTheHudShown) {
    Floor floor;
    floor.Save() = SaveData{};
    floor.Open("ComputersRoom");
    // A director that cannot play (switched off in the scene) ends the cutscene at once.
    floor.At("LevelScript/CutCameraSecurity").GetComponent<TimelineDirector>()->SetEnabled(false);
    floor.w.Step(2);
    EXPECT_TRUE(floor.Save().cutCameraSecurityPassed);
    // The cutscene ended within two frames, before its delayed hiding of the HUD was due. Waiting
    // past that moment shows that the hiding was dropped and does not come late.
    floor.w.StepSeconds(0.3);
    EXPECT_TRUE(floor.Shown("Canvas/HUD"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace vb::test
