// A level on PC played with a game controller alone: the two sticks walk and
// aim, the triggers fire and dash, Start pauses, a controller pulled out
// pauses the game and loses nothing, two controllers do not fight, and a hit
// rumbles the one held where the vibration setting allows.
#include <gtest/gtest.h>

#include "PadHands.hpp"
#include "ServicesWorld.hpp"
#include "platform/haptics/Haptics.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerWeapon.hpp"
#include "player/WeaponHolder.hpp"
#include "session/GameController.hpp"

namespace vb::test {
namespace {

class PadInALevel : public ::testing::Test {
  protected:
    void SetUp() override {
        world.w.engine.LoadSceneNow("BankEntry_PC");
        world.w.Step();
        // The floor's cops stay out of the way.
        if (GameObject* cops = world.w.engine.ActiveScene().FindPath("Cops")) cops->SetActive(false);
    }
    PlayerController& Player() { return *FindWithTag("Player")->GetComponent<PlayerController>(); }
    Vec2 Velocity() { return Player()._playerRigidbody->Velocity(); }
    PlayerWeapon& Gun() { return *FindObjectOfType<PlayerWeapon>(); }
    GameController& Level() { return *GameController::Instance(); }
    bool Paused() {
        return Level().isOpenPaused && world.w.engine.ActiveScene().FindPath("Canvas/PausePanel")->ActiveSelf();
    }
    // Tilts the left stick and lets the player walk a few frames.
    Vec2 WalkWith(Vec2 stick) {
        hands.Tilt(PadAxis::LeftX, stick.x);
        hands.Tilt(PadAxis::LeftY, stick.y);
        world.w.Step(3);
        return Velocity();
    }

    ServicesWorld world{"pad-level"};
    PadHands hands{world.w};
    PadHands second{world.w, 1};
};

// The README's controller table, as the game reads it out of the box.
TEST_F(PadInALevel, EveryButtonOfTheTableDoesItsAction) {
    const struct {
        PadButton button;
        const char* action;
    } buttons[] = {
        {PadButton::A, "Interact"},       {PadButton::B, "Crouch"},
        {PadButton::X, "PushPull"},       {PadButton::Y, "Dash"},
        {PadButton::LeftShoulder, "Dash"}, {PadButton::RightShoulder, "Fire"},
        {PadButton::Start, "Pause"},      {PadButton::Back, "Pause"},
        {PadButton::DpadUp, "MoveUp"},    {PadButton::DpadDown, "MoveDown"},
        {PadButton::DpadLeft, "MoveLeft"}, {PadButton::DpadRight, "MoveRight"},
    };
    for (const auto& b : buttons) {
        hands.Hold(b.button);
        EXPECT_TRUE(Input::GetButton(b.action)) << PadButtonName(b.button) << " " << b.action;
        hands.Release(b.button);
    }
    for (const auto& [trigger, action] : {std::pair{PadAxis::LeftTrigger, "Dash"},
                                          std::pair{PadAxis::RightTrigger, "Fire"}}) {
        hands.Tilt(trigger, 1.0f);
        EXPECT_TRUE(Input::GetButton(action)) << PadAxisName(trigger);
        hands.Tilt(trigger, 0.0f);
    }
    // B crouches as long as it is held.
    hands.Hold(PadButton::B);
    EXPECT_TRUE(Player().IsCrouching());
    hands.Release(PadButton::B);
    EXPECT_FALSE(Player().IsCrouching());
}

TEST_F(PadInALevel, TheLeftStickWalksPastItsDeadZoneAndNoFasterOnADiagonal) {
    world.w.input().SetKey(Key::D, true);
    world.w.Step(3);
    const float walk = Velocity().Length();
    world.w.input().SetKey(Key::D, false);
    ASSERT_GT(walk, 0.0f);

    const struct {
        Vec2 stick;
        float speed;
        const char* why;
    } cases[] = {
        {{0.15f, 0.1f}, 0.0f, "inside the dead zone: standing"},
        {{1.0f, 0.0f}, walk, "a full tilt: the keys' speed"},
        {{0.0f, -0.5f}, walk, "half a tilt walks as fast: the game has one walking speed"},
        {{1.0f, 1.0f}, walk, "a square gate's corner is no faster"},
        {{-0.7f, 0.7f}, walk, "nor a round one's diagonal"},
        {{0.0f, 0.0f}, 0.0f, "let go"},
    };
    for (const auto& c : cases) {
        const Vec2 v = WalkWith(c.stick);
        EXPECT_NEAR(v.Length(), c.speed, 1e-3) << c.why;
        if (c.speed > 0) {
            EXPECT_GT(Vec2::Dot(v, c.stick), 0.0f) << c.why << ": the stick's way";
        }
    }
}

TEST_F(PadInALevel, TheRightStickAimsWhereItPointsAndTheAimStaysWhenItIsLetGo) {
    // Both axes of the stick move in the same frame, as a thumb moves them.
    const auto aim = [&](Vec2 stick) {
        world.w.PadTilt(PadAxis::RightX, stick.x);
        world.w.PadTilt(PadAxis::RightY, stick.y);
        world.w.Step();
    };
    for (const Vec2 stick : {Vec2{0, 1}, Vec2{-1, 0}, Vec2{0.7f, -0.7f}}) {
        aim(stick);
        world.w.Step(30);  // the view leans after the aim and settles
        const Vec2 gun = FindObjectOfType<WeaponHolder>()->GunDirection();
        EXPECT_GT(Vec2::Dot(gun, stick.Normalized()), 0.97f)
            << "aimed (" << stick.x << ", " << stick.y << "), the gun points (" << gun.x << ", "
            << gun.y << ")";
    }
    // Let go, springing back along its way.
    const Vec2 aimed = FindObjectOfType<WeaponHolder>()->GunDirection();
    aim({0.4f, -0.4f});
    aim({0.1f, -0.1f});
    aim({0.0f, 0.0f});
    world.w.Step(10);
    EXPECT_GT(Vec2::Dot(FindObjectOfType<WeaponHolder>()->GunDirection(), aimed), 0.99f);
}

TEST_F(PadInALevel, TheTriggersFireAndDashAndStartPausesAndResumes) {
    const int rounds = Gun().munition;
    hands.Tilt(PadAxis::RightTrigger, 1.0f);
    world.w.StepSeconds(0.5);
    EXPECT_LT(Gun().munition, rounds) << "the right trigger fires";
    hands.Tilt(PadAxis::RightTrigger, 0.0f);
    const int left = Gun().munition;
    world.w.StepSeconds(0.5);
    EXPECT_EQ(Gun().munition, left) << "and stops when let go";

    hands.Tilt(PadAxis::LeftX, 1.0f);
    hands.Tilt(PadAxis::LeftTrigger, 1.0f);
    EXPECT_TRUE(Player().isDashing) << "the left trigger dashes";
    EXPECT_FALSE(Player().CanDash());
    hands.Tilt(PadAxis::LeftTrigger, 0.0f);
    hands.Tilt(PadAxis::LeftX, 0.0f);

    hands.Tap(PadButton::Start);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    hands.Tap(PadButton::Start);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(PadInALevel, ThePausePanelAndItsSettingsAreWorkedByTheDpadAndA) {
    Scene& scene = world.w.engine.ActiveScene();
    hands.Tap(PadButton::Start);
    ASSERT_TRUE(Paused());
    ASSERT_TRUE(hands.Press(*scene.FindPath("Canvas/PausePanel/Box/Settings")));
    world.w.StepSeconds(0.5);
    GameObject& settings = *scene.FindPath("Canvas/SettingsPanel");
    ASSERT_TRUE(settings.ActiveSelf());
    // The music slider by the d-pad's left, then the panel's X.
    Slider& music = *scene.FindPath("Canvas/SettingsPanel/Box/MusicSlider")->GetComponent<Slider>();
    const float before = music.value;
    ASSERT_TRUE(hands.Choose(music.gameObject()));
    hands.Tap(PadButton::DpadLeft);
    EXPECT_LT(music.value, before);
    ASSERT_TRUE(hands.Press(*scene.FindPath("Canvas/SettingsPanel/Box/Close")));
    world.w.StepSeconds(0.5);
    EXPECT_FALSE(settings.ActiveSelf());
    EXPECT_TRUE(Paused());
    ASSERT_TRUE(hands.Press(*scene.FindPath("Canvas/PausePanel/Box/Resume")));
    world.w.StepSeconds(0.5);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(PadInALevel, APadPulledOutPausesTheGameAndNothingIsLost) {
    // Walking and firing when the cable goes.
    hands.Tilt(PadAxis::LeftX, 1.0f);
    hands.Tilt(PadAxis::RightTrigger, 1.0f);
    world.w.Step(10);
    const int life = Player().playerLife;
    const int coins = world.Save().numberOfCoins;
    world.w.Pad({PadEvent::Kind::Pull, 0});
    world.w.Step();
    EXPECT_TRUE(Paused()) << "at once, as when the window loses focus";
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const Vec2 at = FindWithTag("Player")->transform().Position();
    const int rounds = Gun().munition;
    world.w.StepSeconds(1.0);

    // Plugged in again, it holds nothing of before: Start resumes and the
    // player stands where the pull left them, with all they had.
    world.w.Pad({PadEvent::Kind::Plug, 0});
    hands.Tap(PadButton::Start);
    EXPECT_FALSE(Paused());
    world.w.Step(10);
    EXPECT_EQ(Velocity(), Vec2{});
    EXPECT_LT(Vec2::Distance(FindWithTag("Player")->transform().Position(), at), 1e-3);
    EXPECT_EQ(Gun().munition, rounds);
    EXPECT_EQ(Player().playerLife, life);
    EXPECT_EQ(world.Save().numberOfCoins, coins);
}

TEST_F(PadInALevel, APullWhileTheGameMayNotPauseWaitsForItUnlessAPadLeadsAgain) {
    hands.Tap(PadButton::A);
    Level().SetCanPause(false);  // a cutscene runs
    world.w.Pad({PadEvent::Kind::Pull, 0});
    world.w.Step(5);
    EXPECT_FALSE(Paused());
    Level().SetCanPause(true);
    world.w.Step();
    EXPECT_TRUE(Paused()) << "once the cutscene is over";
    hands.Tap(PadButton::Start);  // plugs it back in, and resumes
    ASSERT_FALSE(Paused());

    Level().SetCanPause(false);
    world.w.Pad({PadEvent::Kind::Pull, 0});
    world.w.Step();
    second.Tap(PadButton::B);  // another pad picked up meanwhile
    Level().SetCanPause(true);
    world.w.Step(5);
    EXPECT_FALSE(Paused());
}

TEST_F(PadInALevel, TwoPadsDoNotFightTheFirstPressedLeadsAndOnlyItsPullPauses) {
    second.Tilt(PadAxis::LeftX, -1.0f);
    ASSERT_EQ(Input::LeadingPad(), 1);
    hands.Tilt(PadAxis::LeftX, 1.0f);
    hands.Tilt(PadAxis::RightTrigger, 1.0f);
    world.w.Step(3);
    EXPECT_LT(Velocity().x, 0.0f) << "pad 0 does not pull the other way";
    const int rounds = Gun().munition;
    world.w.StepSeconds(0.5);
    EXPECT_EQ(Gun().munition, rounds) << "nor fire";

    world.w.Pad({PadEvent::Kind::Pull, 0});
    world.w.Step();
    EXPECT_FALSE(Paused()) << "the pad in the player's hands is still there";
    world.w.Pad({PadEvent::Kind::Pull, 1});
    world.w.Step();
    EXPECT_TRUE(Paused());
}

TEST_F(PadInALevel, AHitRumblesThePadWhereTheVibrationSettingIsOn) {
    const Haptics& haptics = world.w.engine.GetSystem<Haptics>();
    // No pad in the player's hands: nothing to shake.
    Player().ApplyDamage(1);
    EXPECT_TRUE(haptics.Played().empty());
    world.w.StepSeconds(2.0);  // past the damage window and the dash cooldown

    hands.Tap(PadButton::A);
    world.Save().vibrationEnabled = false;
    Player().ApplyDamage(1);
    EXPECT_TRUE(haptics.Played().empty()) << "vibration off";
    world.w.StepSeconds(2.0);

    world.Save().vibrationEnabled = true;
    Player().ApplyDamage(1);
    EXPECT_EQ(haptics.Played(), std::vector<HapticKind>{HapticKind::MediumImpact});
    world.w.StepSeconds(2.0);
    Player().ApplyDamage(Player().playerLife);
    EXPECT_EQ(haptics.Played(),
              (std::vector<HapticKind>{HapticKind::MediumImpact, HapticKind::HeavyImpact}))
        << "the last hit shakes harder";
}

}  // namespace
}  // namespace vb::test
