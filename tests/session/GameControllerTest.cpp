/*
 * Plays the real bank level frame by frame and checks what the player meets: spawning, pausing,
 * the settings, the coin counter, touches, restarting and quitting. Start builds a new world,
 * loads the PC or the mobile scene and sets controller, so it comes before anything else in a
 * test. The tests then call the button handlers, press keys or feed a script of touches, and step
 * the world so that the waits behind the buttons can run out. The pause state, the visible panels
 * and the time scale are checked together, since a stopped clock without a panel would leave the
 * player stuck.
 */
#include <gtest/gtest.h>

#include "ServicesWorld.hpp"
#include "StrictLog.hpp"
#include "platform/InputScript.hpp"
#include "platform/Log.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "player/CrouchButton.hpp"
#include "player/PlayerController.hpp"
#include "player/WeaponHolder.hpp"
#include "session/GameController.hpp"

namespace vb::test {
namespace {

// The real bank entry, started as the game starts a level.
class Level : public ::testing::Test {
  protected:
    // A test may call this more than once. Each call destroys the previous world, so controller is
    // set again and pointers taken from the old level must not be used.
    void Start(bool mobile = false, Vec2 spawn = {0, 1}, int skin = 0) {
        world.reset();  // one world at a time, as the game has
        world = std::make_unique<ServicesWorld>("level", mobile);
        // The save is filled in before the scene loads, because the level takes its spawn point
        // and skin from it while starting.
        world->Save().lastChackPointPos = {spawn.x, spawn.y};
        world->Save().selectedSkin = skin;
        world->w.engine.LoadSceneNow(mobile ? "BankEntry_Mobile" : "BankEntry_PC");
        controller = GameController::Instance();
        ASSERT_NE(controller, nullptr);
        Step();
    }
    void Step(int frames = 1) { world->w.Step(frames); }
    void Seconds(double s) { world->w.StepSeconds(s); }
    // Holds the key for one frame and lets it go for another, so that the next call is a new press
    // and not a key still held. The whole thing takes two frames.
    void PressEscape() {
        world->w.Press(Key::Escape);
        Step();
        world->w.Release(Key::Escape);
        Step();
    }
    // Also finds hidden objects, which the checks on closed panels rely on. A wrong path throws
    // with its name instead of giving a null pointer.
    GameObject& Find(const std::string& path) {
        GameObject* o = world->w.engine.ActiveScene().FindPath(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    // Tells an object's own flag and not that of its parents: an icon inside the closed settings
    // panel can count as shown.
    bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }

    std::unique_ptr<ServicesWorld> world;
    GameController* controller = nullptr;
};

TEST_F(Level, TheEquippedSkinSpawnsAtTheSavedPositionAndARestartDoesNotSave) {
    Start(false, {3, -2}, 2);
    GameObject* player = FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->transform().Position(), Vec2(3, -2));
    EXPECT_EQ(player->GetComponent<SpriteRenderer>()->sprite, "player_2");
    EXPECT_EQ(controller->playerObject.Get(), player);

    // Walks the player from x = 3 to beyond 4, so that a restart which saved the current position
    // would respawn it in the wrong place.
    world->w.input().SetKey(Key::D, true);
    Seconds(0.5);
    world->w.input().SetKey(Key::D, false);
    EXPECT_GT(player->transform().Position().x, 4);
    controller->ButtonRestart();
    Seconds(0.5);
    // The restart loads the level again, so the player has to be looked up afresh. The old
    // controller pointer is only compared below, never followed.
    GameObject* again = FindWithTag("Player");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(GameController::Instance(), controller);
    EXPECT_NEAR(again->transform().Position().x, 3, 1e-4);
    EXPECT_NEAR(again->transform().Position().y, -2, 1e-4);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// A save whose skin is not in the level's list (an edited file, a store that
// grew): the level starts with skin 0 and says so once.
TEST_F(Level, ASkinOutsideTheListSpawnsSkinZeroAndTheLevelStartsNormally) {
    for (const bool mobile : {false, true}) {
        // -1 lies below the list, 4 and 1000 beyond its end.
        for (const int skin : {-1, 4, 1000}) {
            SCOPED_TRACE((mobile ? "mobile, skin " : "PC, skin ") + std::to_string(skin));
            std::vector<std::string> warnings, errors;
            {
                // The capture covers the start and two more frames. The lines are copied out so
                // that they can be checked after it has ended.
                const CapturedLog log;
                Start(mobile, {3, -2}, skin);
                Step(2);
                warnings = log.Lines(LogLevel::Warning);
                errors = log.Lines(LogLevel::Error);
            }

            GameObject* player = FindWithTag("Player");
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->GetComponent<SpriteRenderer>()->sprite, "player_0");
            EXPECT_NEAR(player->transform().Position().x, 3, 1e-3);
            EXPECT_NEAR(player->transform().Position().y, -2, 1e-3);
            EXPECT_EQ(controller->playerObject.Get(), player);
            // googletest evaluates the streamed message only on failure, so front() is not called
            // on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.front();
            // Other warnings are allowed while the level starts; only the lines about the skin are
            // counted.
            std::erase_if(warnings, [](const std::string& line) {
                return line.find("skin") == std::string::npos;
            });
            ASSERT_EQ(warnings.size(), 1u) << "one line says what happened";
            EXPECT_NE(warnings[0].find("skin " + std::to_string(skin)), std::string::npos)
                << warnings[0];
            // The rest of the start-up went on.
            if (mobile) {
                EXPECT_EQ(controller->playerCamera->Follow(), player);
            }
            // The slider moving the music's volume shows that the controls were connected, which a
            // start-up broken off at the skin would not have done.
            world->Audio().PlayBackgroundMusic(1);
            controller->_musicVolumeSlider->SetValue(0.4f);
            EXPECT_FLOAT_EQ(world->Audio()._audioSourceMusic->volume, 0.4f);
        }
    }
}

TEST_F(Level, PauseWaitsInGameTimeAndTheOtherButtonsInRealTime) {
    Start();
    controller->ButtonPause();
    // The two checks bracket the wait: the panel is still closed after 0.4 seconds and open by
    // 0.5.
    Seconds(0.4);
    EXPECT_FALSE(controller->isOpenPaused);
    Seconds(0.1);
    EXPECT_TRUE(controller->isOpenPaused);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Shown("Canvas/PausePanel"));
    EXPECT_FALSE(Shown("Canvas/HUD"));

    controller->ButtonConfig();
    Seconds(0.5);  // real time: the clock is stopped behind the panel
    EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
    // Closing the settings leads back to the pause panel, so the clock must stay stopped.
    controller->ButtonXConfig();
    Seconds(0.5);
    EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
    EXPECT_TRUE(Shown("Canvas/PausePanel"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    controller->ButtonResume();
    Seconds(0.5);
    EXPECT_FALSE(controller->isOpenPaused);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown("Canvas/HUD"));
    EXPECT_EQ(GameController::Instance(), controller) << "no tap reached Restart or Quit";
}

// A pause that cannot open now is refused at once, not left waiting on the
// stopped clock to open later over whatever the player is doing by then.
TEST_F(Level, APauseButtonPressedBehindAStoppedClockIsRefusedAndTheNextOneWorks) {
    Start();
    auto& loading = *GameManager::Instance()->LoadingManager();
    // The transition stops the clock, which is the state the pause button has to refuse.
    loading.StartScreenTransition();
    Step();
    ASSERT_EQ(Time::TimeScale(), 0.0f);
    controller->ButtonPause();
    Seconds(loading.screenTrasitionTime + 0.2);
    ASSERT_EQ(Time::TimeScale(), 1.0f) << "the transition is over";
    // One second is longer than the pause button's wait, so a request left pending would have
    // opened the panel by now.
    Seconds(1.0);
    EXPECT_FALSE(controller->isOpenPaused);
    controller->ButtonPause();
    Seconds(0.5);
    EXPECT_TRUE(controller->isOpenPaused);
    controller->ButtonResume();
    Seconds(0.5);

    // One still in its wait when the fade starts is dropped with it.
    controller->ButtonPause();
    // 0.2 seconds is shorter than the button's wait, so the request is still pending when the
    // transition begins.
    Seconds(0.2);
    loading.StartScreenTransition();
    Seconds(loading.screenTrasitionTime + 1.0);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(controller->isOpenPaused);
}

TEST_F(Level, EscapeOpensAndClosesOnlyWhenItMay) {
    Start();
    // Escape takes effect within the two frames of the press, without the wait that the pause
    // button has.
    PressEscape();
    EXPECT_TRUE(controller->isOpenPaused);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    controller->ButtonConfig();
    Seconds(0.5);
    PressEscape();  // with the settings open: both close and the game runs
    EXPECT_FALSE(controller->isOpenPaused);
    EXPECT_FALSE(Shown("Canvas/SettingsPanel"));
    EXPECT_FALSE(Shown("Canvas/PausePanel"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    controller->SetCanPause(false);  // a cutscene
    PressEscape();
    EXPECT_FALSE(controller->isOpenPaused);
}

TEST_F(Level, EscapeDoesNothingOnMobileWherePauseShowsABanner) {
    Start(true);
    PressEscape();
    EXPECT_FALSE(controller->isOpenPaused);
    controller->ButtonPause();
    Seconds(0.5);
    EXPECT_TRUE(controller->isOpenPaused);
    ASSERT_NE(controller->_adsManagerMobie.Get(), nullptr);
    // The banner lives as long as the pause: made when it opens and gone again after Resume.
    EXPECT_NE(controller->_adsManagerMobie->bannerView, nullptr);
    controller->ButtonResume();
    Seconds(0.5);
    EXPECT_EQ(controller->_adsManagerMobie->bannerView, nullptr);
}

TEST_F(Level, TheCoinCounterShowsTheWalletAndItsEmptyIcon) {
    Start();
    EXPECT_EQ(controller->coinsText->text, "0");
    EXPECT_FALSE(Shown("Canvas/HUD/CoinIcon"));
    EXPECT_TRUE(Shown("Canvas/HUD/CoinEmpty"));
    world->Save().numberOfCoins = 12;
    // The counter follows the wallet when a frame runs, so the change to the save needs one step
    // to show.
    Step();
    EXPECT_EQ(controller->coinsText->text, "12");
    EXPECT_TRUE(Shown("Canvas/HUD/CoinIcon"));
    EXPECT_FALSE(Shown("Canvas/HUD/CoinEmpty"));
}

TEST_F(Level, TheMusicSliderActsAtOnceAndEffectsWaitForSaveConfig) {
    Start();
    world->Audio().PlayBackgroundMusic(1);
    controller->_musicVolumeSlider->SetValue(0.3f);
    // Checked without a step in between, as the music must follow the slider at once while the
    // saved volume stays at 1 until SaveConfig.
    EXPECT_FLOAT_EQ(world->Audio()._audioSourceMusic->volume, 0.3f);
    EXPECT_FLOAT_EQ(world->Save().musicVolume, 1.0f);
    controller->_fxVolumeSlider->SetValue(0.0f);
    // The icons need a frame to follow the slider, and at 0 the "off" one is shown.
    Step();
    EXPECT_FLOAT_EQ(world->Save().sfxVolume, 1.0f);
    EXPECT_TRUE(Shown("Canvas/SettingsPanel/Box/FxOff"));
    EXPECT_FALSE(Shown("Canvas/SettingsPanel/Box/FxOn"));
    controller->SaveConfig();
    EXPECT_FLOAT_EQ(world->Save().sfxVolume, 0.0f);
    EXPECT_FLOAT_EQ(world->Save().musicVolume, 0.3f);
}

// Taps as a phone's player makes them, fed through an input script.
std::string Tap(int frame, int finger, Vec2 at) {
    // The finger goes down on one frame and up on the next at the same point. Tap(10, 0, {5, 6})
    // gives "10 touch down 0 5.000000 6.000000" and then "11 touch up 0 5.000000 6.000000".
    const std::string where = std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
    return std::to_string(frame) + " touch down " + std::to_string(finger) + " " + where +
           std::to_string(frame + 1) + " touch up " + std::to_string(finger) + " " + where;
}

// The middle of an element on the screen.
Vec2 ScreenOf(GameObject& o) {
    // The element must have been laid out before this is asked, so callers show a hidden panel for
    // one frame first.
    const RectTransform* rt = o.GetComponent<RectTransform>();
    return rt->LocalToScreen().Apply(rt->LocalRect().Center());
}

TEST_F(Level, WhileTheMobilePausePanelIsOpenNothingBeneathItTakesTapsAndNoPauseComesBack) {
    Start(true);
    const Vec2 pause = ScreenOf(Find("MobileControls/PauseButton"));
    const Vec2 dash = ScreenOf(Find("MobileControls/Buttons/DashButton"));
    const Vec2 crouch = ScreenOf(Find("MobileControls/Buttons/CrouchButton"));
    const Vec2 move = ScreenOf(Find("MobileControls/JoystickMove"));
    const Vec2 shoot = ScreenOf(Find("MobileControls/JoystickShoot"));
    auto& crouchButton = *Find("MobileControls/Buttons/CrouchButton").GetComponent<CrouchButton>();
    auto& moveStick = *Find("MobileControls/JoystickMove").GetComponent<Joystick>();
    Find("Canvas/PausePanel").SetActive(true);  // laid out once, to find Resume on the screen
    Step();
    const Vec2 resume = ScreenOf(Find("Canvas/PausePanel/Box/Resume"));
    Find("Canvas/PausePanel").SetActive(false);

    // Script frames count from here. It is read after the layout step above, so that step does not
    // shift the taps.
    const std::uint64_t start = world->w.engine.clock().frame;
    // The second tap comes 4 frames after the first, while the first is still in its wait of
    // nearly half a second.
    std::string text = Tap(10, 0, pause) + Tap(14, 1, pause);  // a quick double tap
    text += Tap(60, 2, pause);                                 // and one while paused
    text += Tap(62, 3, dash) + Tap(64, 4, crouch);
    // Finger 5 stays down from frame 66 to 95, across the tap on Resume at 90, so a joystick that
    // took it would still be held at the check.
    text += "66 touch down 5 " + std::to_string(move.x) + " " + std::to_string(move.y) + "\n";
    text += "67 touch move 5 " + std::to_string(move.x + 80) + " " + std::to_string(move.y) + "\n";
    text += Tap(68, 6, shoot);
    text += Tap(90, 7, resume);
    text += "95 touch up 5 " + std::to_string(move.x + 80) + " " + std::to_string(move.y) + "\n";
    const InputScript script = InputScript::Parse(text, "pause.txt");
    world->w.engine.AddInputFeed(
        [&](InputState& in, std::uint64_t f) { script.Apply(in, f - start); });

    Step(60);
    EXPECT_TRUE(controller->isOpenPaused);
    // This is frame 80: after the taps on the covered controls at 62 to 69 and before Resume at
    // 90.
    Step(20);
    EXPECT_FALSE(crouchButton.isClicked) << "the crouch button is beneath the panel";
    EXPECT_FALSE(moveStick.IsHeld()) << "the joystick is beneath the panel";
    EXPECT_TRUE(controller->isOpenPaused);
    Step(60);
    EXPECT_FALSE(controller->isOpenPaused) << "Resume was tapped";
    // Two more seconds give any pause request left over from the extra taps time to open.
    Seconds(2.0);
    EXPECT_FALSE(controller->isOpenPaused) << "a second pause came back after Resume";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown("Canvas/PausePanel"));
    EXPECT_FALSE(crouchButton.isClicked);
}

TEST_F(Level, AMinuteOfWalkingAndAimingWithTouchesThenAPauseWithEveryTapResumesForGood) {
    Start(true);
    const auto at = [&](const char* path) { return ScreenOf(Find(path)); };
    const Vec2 move = at("MobileControls/JoystickMove"), shoot = at("MobileControls/JoystickShoot");
    const Vec2 pause = at("MobileControls/PauseButton");
    const auto line = [](int frame, const char* phase, int finger, Vec2 p) {
        return std::to_string(frame) + " touch " + phase + " " + std::to_string(finger) + " " +
               std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    };
    // Both fingers go down on frame 1 and stay down for the whole minute, so walking and aiming
    // overlap throughout.
    std::string text = line(1, "down", 0, move) + line(1, "down", 1, shoot);
    const int minute = 3600;
    // f runs 20, 56, 92 up to 3584, which makes 100 turns of 36 frames, or 25 rounds of the
    // square.
    for (int f = 20, turn = 0; f < minute; f += 36, ++turn) {
        // Round a small square by the spawn, aiming round the clock as it goes.
        static const Vec2 sides[] = {{80, 0}, {0, 80}, {-80, 0}, {0, -80}};
        // 0.7 radians is about 40 degrees, so the aim goes once round in about nine turns.
        const float a = static_cast<float>(turn) * 0.7f;
        text += line(f, "move", 0, move + sides[turn % 4]);
        text += line(f, "move", 1, shoot + Vec2{std::cos(a), std::sin(a)} * 90.0f);
    }
    text += line(minute, "up", 0, move) + line(minute, "up", 1, shoot);
    int f = minute + 10;
    text += Tap(f, 2, pause);
    // The tap on pause is at frame 3610 and the next ones begin at 3670, when the panel has had
    // time to open.
    f += 60;
    // Everything on the screen, the panel's own Resume last.
    for (const char* path :
         {"MobileControls/PauseButton", "MobileControls/Buttons/DashButton", "MobileControls/Buttons/CrouchButton",
          "MobileControls/JoystickMove", "MobileControls/JoystickShoot",
          "MobileControls/Buttons/InteractButton", "Canvas/HUD/CoinsText"}) {
        text += Tap(f, 3, at(path));
        f += 4;
    }
    Find("Canvas/PausePanel").SetActive(true);
    Step();
    const Vec2 resume = at("Canvas/PausePanel/Box/Resume");
    Find("Canvas/PausePanel").SetActive(false);
    text += Tap(f + 10, 4, resume);
    // Seven taps 4 frames apart bring f to 3698, so Resume is tapped at 3708 and has acted by
    // 3738.
    const int resumed = f + 10 + 30;

    const InputScript script = InputScript::Parse(text, "minute.txt");
    const std::uint64_t start = world->w.engine.clock().frame;
    world->w.engine.AddInputFeed(
        [&](InputState& in, std::uint64_t frame) { script.Apply(in, frame - start); });
    GameObject* player = FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // The cops come to fight; this minute is about the controls.
    player->GetComponent<PlayerController>()->SetIsVulnerable(false);
    // A Ref turns false once its object is destroyed, so the loop can stop before it touches a
    // dead player. A plain pointer could not tell.
    const Ref<GameObject> alive = player;
    const Ref<WeaponHolder> aim = player->GetComponentInChildren<WeaponHolder>();
    ASSERT_TRUE(aim);
    // The positions start at opposite extremes so that the first frame replaces both. The aim
    // starts from 0 because it is expected to go to either side of it.
    float leftmost = 1e9f, rightmost = -1e9f, lowestAim = 0.0f, highestAim = 0.0f;
    for (int i = 0; i < minute; ++i) {
        Step();
        ASSERT_FALSE(controller->isOpenPaused) << "frame " << i;
        if (!alive) break;
        leftmost = std::min(leftmost, alive->transform().Position().x);
        rightmost = std::max(rightmost, alive->transform().Position().x);
        lowestAim = std::min(lowestAim, aim->WeaponAngle());
        highestAim = std::max(highestAim, aim->WeaponAngle());
    }
    EXPECT_TRUE(alive);
    EXPECT_GT(rightmost - leftmost, 2.0f) << "the player walked";
    EXPECT_LT(lowestAim, -150.0f) << "and aimed round the clock";
    EXPECT_GT(highestAim, 150.0f);
    // Reaches frame 3670, just before the taps on the covered controls begin.
    Step(70);
    EXPECT_TRUE(controller->isOpenPaused);
    // 3738 - 3600 - 70 leaves 68 frames, which ends 30 frames after the tap on Resume.
    Step(resumed - minute - 70);
    EXPECT_FALSE(controller->isOpenPaused) << "Resume acted";
    // Five seconds at 60 frames each, for a leftover request to show itself.
    for (int i = 0; i < 300; ++i) {
        Step();
        ASSERT_FALSE(controller->isOpenPaused)
            << "a pause came back " << i << " frames after Resume";
    }
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown("Canvas/HUD"));
    EXPECT_EQ(GameController::Instance(), controller) << "no tap reached Restart or Quit";
}

// Taps on the panels faster than their buttons' wait, in the orders a hurried
// player makes them: whatever order they act in, the game never ends up stopped
// with no panel to close, and the next pause opens and resumes as ever.
TEST_F(Level, QuickTapsAcrossThePauseAndSettingsPanelsNeverLeaveTheGameStopped) {
    struct Order {
        const char* name;
        std::vector<std::pair<int, const char*>> taps;  // frame, what
    };
    // Frames are at 60 to the second. The pause tapped at 10 is open by about 40, so a tap at 50
    // finds the panel, and one at 60 comes before the button tapped at 50 has acted.
    const std::vector<Order> orders = {
        {"settings then resume within the wait, then close",
         {{10, "pause"}, {50, "settings"}, {60, "resume"}, {120, "close"}}},
        {"resume then settings within the wait, then close",
         {{10, "pause"}, {50, "resume"}, {60, "settings"}, {120, "close"}}},
        {"close and resume together", {{10, "pause"}, {50, "settings"}, {120, "close"}, {124, "resume"}}},
        {"pause tapped again behind the settings",
         {{10, "pause"}, {50, "settings"}, {60, "resume"}, {90, "pause"}, {140, "close"}}},
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        Start(true);
        const auto at = [&](const char* what) -> Vec2 {
            const std::string w = what;
            const std::string panel = w == "close" ? "Canvas/SettingsPanel" : "Canvas/PausePanel";
            const std::string path = w == "pause"      ? "MobileControls/PauseButton"
                                     : w == "resume"   ? "Canvas/PausePanel/Box/Resume"
                                     : w == "settings" ? "Canvas/PausePanel/Box/Settings"
                                                       : "Canvas/SettingsPanel/Box/Close";
            // The pause button is on the screen already, so it needs no layout step.
            if (w == "pause") return ScreenOf(Find(path));
            // Laid out once, to find the button on the screen.
            const bool was = Find(panel).ActiveSelf();
            Find(panel).SetActive(true);
            Step();
            const Vec2 p = ScreenOf(Find(path));
            // Puts the panel back as it was, so that measuring does not change the state the taps
            // start from.
            Find(panel).SetActive(was);
            return p;
        };
        std::string text;
        int finger = 0;
        // Each lookup of a panel button steps the world by one frame, so the whole text is built
        // before the start frame is read. Every tap gets a finger of its own.
        for (const auto& [frame, what] : order.taps) text += Tap(frame, finger++, at(what));
        const InputScript script = InputScript::Parse(text, "taps.txt");
        const std::uint64_t start = world->w.engine.clock().frame;
        // The feed refers to script, which lasts for one pass of the loop. The next pass starts
        // with a new world, so this feed is not stepped again after its script is gone.
        world->w.engine.AddInputFeed(
            [&script, start](InputState& in, std::uint64_t f) { script.Apply(in, f - start); });
        // The last tap is over by frame 141, so 360 frames leave time for each wait to end,
        // whichever order the buttons act in.
        Seconds(6.0);
        const bool panelShown = Shown("Canvas/PausePanel") || Shown("Canvas/SettingsPanel");
        // The rule under test: either the clock runs or a panel is there to close.
        EXPECT_TRUE(Time::TimeScale() == 1.0f || panelShown)
            << "the clock stands still with no panel to close";
        // Whatever is left open closes the way the player would close it.
        if (Shown("Canvas/SettingsPanel")) controller->ButtonXConfig();
        // Lets the settings finish closing first, since the pause panel may come back from behind
        // them and is looked for next.
        Seconds(0.5);
        if (Shown("Canvas/PausePanel")) controller->ButtonResume();
        Seconds(0.5);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_TRUE(Shown("Canvas/HUD"));
        // A request or flag left over from the hurried taps could block this pause or its Resume.
        controller->ButtonPause();
        Seconds(0.5);
        EXPECT_TRUE(controller->isOpenPaused) << "a later pause opens";
        EXPECT_TRUE(Shown("Canvas/PausePanel"));
        controller->ButtonResume();
        Seconds(0.5);
        EXPECT_EQ(Time::TimeScale(), 1.0f) << "and resumes";
    }
}

TEST_F(Level, QuittingGoesToTheMenuAndAsksForAnAdvertOnlyOnMobile) {
    for (const bool mobile : {false, true}) {
        // A new capture for each pass keeps the mobile run's count apart from the PC one.
        const CapturedLog log;
        Start(mobile);
        controller->ButtonQuit();
        Seconds(0.5);
        EXPECT_EQ(vb::Scenes::ActiveName(), "Menu") << mobile;
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        // The menu takes the request the quit left: one interstitial on mobile.
        Seconds(1.0);
        // False again by now on mobile as well, so the request is used up and a later visit to the
        // menu does not repeat the advert.
        EXPECT_FALSE(world->Save().showInterstitialAd);
        const auto lines = log.Lines();
        // Counts the lines that begin with the adverts' own message for a loaded interstitial; its
        // exact wording is part of this check.
        const auto loaded = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.starts_with("Anúncio intersticial carregado");
        });
        EXPECT_EQ(loaded, mobile ? 1 : 0);
    }
}

}  // namespace
}  // namespace vb::test
