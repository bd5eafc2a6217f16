/*
 * Tries the props a player can handle or walk into: things to push, things to drag, a smoke tube,
 * sprites that fade and a fountain. Each test makes a prop from its template, sets the player down
 * near it, feeds in keys, pointer or touches, steps the world, and reads back positions, speeds,
 * sounds and animator states. Input stays down until it is released, and a change shows only after
 * a step, so the order of presses, steps and checks matters. The same yard runs in a PC and a
 * mobile build, whose controls differ.
 */
#include <gtest/gtest.h>

#include <string>

#include "ServicesWorld.hpp"
#include "platform/Camera.hpp"
#include "platform/SceneFile.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Button.hpp"
#include "player/PlayerController.hpp"
#include "session/CameraTarget.hpp"
#include "world/props/DragInteractionController.hpp"
#include "world/props/DrinkingFountainController.hpp"
#include "world/props/PushPullController.hpp"
#include "world/props/SeeThroughSprite.hpp"
#include "world/props/SmokeTube.hpp"

namespace vb::test {
namespace {

// A long yard with one wall (x 10 to 12, y -3 to 7) and a floor's props group;
// each test sets props down from their real templates.
class PropsYard : public ::testing::Test {
  protected:
    // The flag goes to the world alone; SetUp then asks Application which scene to load, so the
    // two cannot disagree.
    explicit PropsYard(bool mobile = false) : world("props", mobile) {}

    void SetUp() override {
        // Written before the load, so the scene finds it in the save as it wakes.
        world.Save().lastChackPointPos = {-25, 0};
        world.w.engine.LoadSceneNow(Application::IsMobile() ? "PropsYard_Mobile" : "PropsYard");
        Step();
        player = FindObjectOfType<PlayerController>();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use both
        // pointers unchecked.
        ASSERT_NE(player, nullptr);
        pushPull = FindObjectOfType<PushPullController>();
        ASSERT_NE(pushPull, nullptr);
    }

    GameObject& Make(const char* templateName, Vec2 at) {
        return Instantiate(TemplateRef{templateName}, at);
    }
    // A jump, not a walk: nothing on the way is touched. The tests step a few frames afterwards so
    // that triggers and controllers notice the new place.
    void PlacePlayer(Vec2 at) { player->transform().SetPosition(at); }
    Vec2 PlayerAt() const { return player->transform().Position(); }
    void Step(int frames = 1) { world.w.Step(frames); }
    void Seconds(double s) { world.w.StepSeconds(s); }
    int SoundsPlayed(Fx effect) { return test::SoundsPlayed(world.w.engine, effect); }
    static Vec2 At(const GameObject& o) { return o.transform().Position(); }
    GameObject& Scene(const char* path) { return *world.w.engine.ActiveScene().FindPath(path); }
    // Uses the camera as it stands at the call. If it moves later, the same pixel means another
    // point of the yard, so the drag tests let it settle first.
    Vec2 OnScreen(Vec2 worldPoint) { return Camera::Main()->WorldToScreenPoint(worldPoint); }

    // Declared before the world, so the test scenes and templates are in place while the world is
    // built and until it has been torn down.
    ScopedAssetOverlay overlay{std::filesystem::path(VB_TEST_DATA) / "world"};
    ServicesWorld world;
    // Both belong to the loaded scene; the fixture only borrows them.
    PlayerController* player = nullptr;
    PushPullController* pushPull = nullptr;
};

TEST_F(PropsYard, OnPCACrateMovesOnlyWhileSpaceIsHeldAndStaysWhereItIsDropped) {
    GameObject& crate = Make("Crate", {-20, 0});
    PlacePlayer({-21.1f, 0});
    Step(2);
    GameObject& hint = Scene("Props/PropsControls/PushPullHint");
    EXPECT_TRUE(hint.ActiveSelf());
    EXPECT_EQ(pushPull->moveObject.Get(), &crate);
    // The mobile hand button stays hidden on PC.
    EXPECT_FALSE(Scene("Props/PropsControls/MobileButtons").ActiveInHierarchy());

    // Without Space, walking into the crate does not shift it.
    world.w.Press(Key::D);
    Seconds(0.5);
    world.w.Release(Key::D);
    Step();
    // Exact equality holds because a static body is not moved by contacts; a tolerance would hide
    // a slow creep.
    EXPECT_EQ(At(crate), Vec2(-20, 0));
    EXPECT_EQ(crate.GetComponent<Rigidbody2D>()->BodyType(), RigidbodyType2D::Static);

    // Held: pulled back west with the player, at the offset it had.
    world.w.Press(Key::Space);
    Step();
    ASSERT_TRUE(pushPull->holdingObject);
    // Measured after the grab, since walking against the crate may have changed the 1.1 he was set
    // down at.
    const Vec2 offset = At(crate) - PlayerAt();
    world.w.Press(Key::A);
    Seconds(0.6);
    // He started no further west than -21.1, so this asks for at least 1.4 units of pulling.
    EXPECT_LT(PlayerAt().x, -22.5f);
    // Compares the two offsets as vectors, so a crate that swung round him at the same distance
    // would fail too.
    EXPECT_NEAR(Vec2::Distance(At(crate) - PlayerAt(), offset), 0.0f, 0.15f);
    EXPECT_GE(SoundsPlayed(Fx::PushPull), 1);
    EXPECT_TRUE(Scene("Props/PushPull/LoopCar").GetComponent<AudioSource>()->IsPlaying());

    // Let go: it stays, static, and the scrape stops.
    world.w.Release(Key::Space);
    Step();
    EXPECT_FALSE(pushPull->holdingObject);
    EXPECT_EQ(crate.GetComponent<Rigidbody2D>()->BodyType(), RigidbodyType2D::Static);
    EXPECT_FALSE(Scene("Props/PushPull/LoopCar").GetComponent<AudioSource>()->IsPlaying());
    const Vec2 dropped = At(crate);
    // A is still down, so he walks on without the crate: letting go of Space is enough, he need
    // not stop.
    Seconds(0.5);
    world.w.Release(Key::A);
    Step();
    EXPECT_EQ(At(crate), dropped);

    // Pushed east again, and out of reach the hint goes.
    PlacePlayer(dropped - Vec2{1.1f, 0});
    Step(2);
    world.w.Press(Key::Space);
    world.w.Press(Key::D);
    Seconds(0.5);
    // More than 1.5 units in half a second, so the crate keeps up above 3 units a second.
    EXPECT_GT(At(crate).x, dropped.x + 1.5f);
    world.w.Release(Key::Space);
    world.w.Release(Key::D);
    PlacePlayer({-5, 5});
    Step(3);
    EXPECT_FALSE(hint.ActiveSelf());
}

TEST_F(PropsYard, AHeldCrateIsStoppedByAWallAndSpaceStillLetsItGo) {
    GameObject& crate = Make("Crate", {8.4f, 0});
    PlacePlayer({7.3f, 0});
    Step(2);
    world.w.Press(Key::Space);
    Step();
    // The player walks round the wall's foot while the crate is pressed on it.
    world.w.Press(Key::D);
    Seconds(1.0);
    world.w.Release(Key::D);
    // The wall's face is at x 10, so the crate's centre must stay short of 9.6. It starts at 8.4,
    // and a free second at 5 units a second would take it to 13.4. Space is still down here, so
    // the crate is checked while held.
    EXPECT_LT(At(crate).x, 10.0f - 0.4f);
    world.w.Release(Key::Space);
    Step();
    EXPECT_FALSE(pushPull->holdingObject);
}

TEST_F(PropsYard, TheNearestPushableIsTakenTheFirstOnATieAndASafeScrapesAsASafe) {
    GameObject& east = Make("Strongbox", {-18, 0});
    GameObject& west = Make("Crate", {-22, 0});
    // Each is 2 across and 3 down, about 3.61 away, so only the order of making decides.
    PlacePlayer({-20, 3});
    Step(2);
    EXPECT_EQ(pushPull->moveObject.Get(), &east);  // equally near: the first made
    // Half a unit west breaks the tie: the crate is now about 3.35 away, the strongbox about 3.91.
    PlacePlayer({-20.5f, 3});
    Step(2);
    EXPECT_EQ(pushPull->moveObject.Get(), &west);
    // The nearer one, the strongbox, is about 13.3 away.
    PlacePlayer({-5, 3});
    Step(2);
    EXPECT_EQ(pushPull->moveObject.Get(), nullptr);  // none within 10

    // Beside the strongbox, 1.05 from its centre, with the crate 2.95 off on the other side.
    PlacePlayer({-19.05f, 0});
    Step(2);
    world.w.Press(Key::Space);
    world.w.Press(Key::S);
    Seconds(0.3);
    EXPECT_TRUE(pushPull->holdingObject);
    EXPECT_EQ(pushPull->moveObject.Get(), &east);
    EXPECT_GE(SoundsPlayed(Fx::PushPullHeavy), 1);
    // Counted from the start of the test, so the lighter scrape was not heard even once.
    EXPECT_EQ(SoundsPlayed(Fx::PushPull), 0);
}

class MobilePropsYard : public PropsYard {
  protected:
    // Only the build changes; the yard, the helpers and the lookups in SetUp are those of the PC
    // fixture.
    MobilePropsYard() : PropsYard(true) {}
};

TEST_F(MobilePropsYard, TheHandButtonGrabsAndLetsGoAndSpaceDoesNothing) {
    GameObject& crate = Make("Crate", {-20, 0});
    PlacePlayer({-21.1f, 0});
    Step(2);
    GameObject& button = Scene("Props/PropsControls/MobileButtons/PushPullButton");
    EXPECT_TRUE(button.ActiveInHierarchy());
    Animator& look = *button.GetComponent<Animator>();

    // Space is no grab on mobile: moving the player leaves the crate.
    world.w.Press(Key::Space);
    Step();
    EXPECT_FALSE(pushPull->holdingObject);
    // A held crate would follow this jump, so its staying put shows that nothing was grabbed.
    PlacePlayer({-21.5f, 0});
    Step(2);
    EXPECT_EQ(At(crate), Vec2(-20, 0));

    // Called by name, without a tap on the button. The one operation both grabs and drops,
    // depending on whether something is held, so the same call below undoes this one.
    ASSERT_TRUE(CallOperation(*pushPull, "HoldOrDropObject"));
    Step();
    EXPECT_TRUE(pushPull->holdingObject);
    EXPECT_TRUE(look.GetBool("isClicked"));
    const Vec2 offset = At(crate) - PlayerAt();
    PlacePlayer(PlayerAt() + Vec2{0, 2});
    Step(3);
    EXPECT_NEAR(Vec2::Distance(At(crate) - PlayerAt(), offset), 0.0f, 0.1f);

    // Space has been down since the start, so the drop also shows that the key does not keep a
    // hold on mobile.
    ASSERT_TRUE(CallOperation(*pushPull, "HoldOrDropObject"));
    Step();
    EXPECT_FALSE(pushPull->holdingObject);
    EXPECT_FALSE(look.GetBool("isClicked"));
    EXPECT_EQ(crate.GetComponent<Rigidbody2D>()->BodyType(), RigidbodyType2D::Static);
    const Vec2 dropped = At(crate);
    PlacePlayer(PlayerAt() + Vec2{0, -2});
    Step(3);
    EXPECT_EQ(At(crate), dropped);
    // Out of reach the button hides.
    PlacePlayer({-5, 5});
    Step(3);
    EXPECT_FALSE(button.ActiveSelf());
}

TEST_F(PropsYard, OnPCTheRightButtonDragsALooseThingAlongWithThePointer) {
    GameObject& bucket = Make("Draggable", {-20, 3});
    // The PC camera leans towards the pointer; here it holds still.
    if (auto* target = FindObjectOfType<CameraTarget>()) target->SetEnabled(false);
    Seconds(1.0);
    // Picked 0.2 left of and 0.1 above its centre. That offset is kept: with the pointer at
    // (-18.2, 2.1) the bucket's centre belongs at (-18, 2), not under the pointer.
    world.w.input().SetPointer(OnScreen({-20.2f, 3.1f}));
    world.w.Press(Key::Mouse1);
    Step();
    auto* drag = FindObjectOfType<DragInteractionController>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->selectedObject.Get(), &bucket);
    world.w.input().SetPointer(OnScreen({-18.2f, 2.1f}));
    Step();
    EXPECT_NEAR(Vec2::Distance(At(bucket), {-18, 2}), 0.0f, 0.02f);
    world.w.Release(Key::Mouse1);
    // The release gets a frame of its own before the pointer moves on, so the jump to (-15, 0)
    // cannot count as part of the drag.
    Step();
    world.w.input().SetPointer(OnScreen({-15, 0}));
    Step();
    EXPECT_EQ(drag->selectedObject.Get(), nullptr);
    EXPECT_NEAR(Vec2::Distance(At(bucket), {-18, 2}), 0.0f, 0.02f);
    // The left button does not pick.
    world.w.input().SetPointer(OnScreen(At(bucket)));
    world.w.Press(Key::Mouse0);
    Step();
    EXPECT_EQ(drag->selectedObject.Get(), nullptr);
}

TEST_F(MobilePropsYard, ATouchDragsALooseThingUntilTheFingerLiftsOrAJoystickMoves) {
    GameObject& bucket = Make("Draggable", {-20, 3});
    Seconds(1.0);  // the camera settles on the player
    auto* drag = FindObjectOfType<DragInteractionController>();
    using Phase = TouchEvent::Phase;
    world.w.Touch(Phase::Down, 0, OnScreen({-20, 3}));
    Step();
    EXPECT_EQ(drag->selectedObject.Get(), &bucket);
    world.w.Touch(Phase::Move, 0, OnScreen({-19, 2}));
    Step(2);
    EXPECT_NEAR(Vec2::Distance(At(bucket), {-19, 2}), 0.0f, 0.02f);
    world.w.Touch(Phase::Up, 0, OnScreen({-19, 2}));
    Step(2);
    EXPECT_EQ(drag->selectedObject.Get(), nullptr);

    // Picked again, then a second finger on the move joystick lets it go.
    world.w.Touch(Phase::Down, 0, OnScreen({-19, 2}));
    Step();
    ASSERT_EQ(drag->selectedObject.Get(), &bucket);
    // Given in screen pixels, as the joystick is fixed to the screen and not to the yard. The
    // finger then slides 80 pixels to the right, since it takes a moved stick to end the drag.
    world.w.Touch(Phase::Down, 1, {140, 140});
    Step();
    world.w.Touch(Phase::Move, 1, {220, 140});
    Step(2);
    EXPECT_EQ(drag->selectedObject.Get(), nullptr);
    // The first finger never lifted. Its moving on must not pick the drag up again, so the bucket
    // stays at (-19, 2).
    world.w.Touch(Phase::Move, 0, OnScreen({-16, 0}));
    Step(2);
    EXPECT_NEAR(Vec2::Distance(At(bucket), {-19, 2}), 0.0f, 0.02f);
}

TEST_F(PropsYard, TheSmokeSlowsThePlayerInsideItsAreaAndSettlesTwelveSecondsAfterLeaving) {
    SmokeTube& tube = *Make("SmokeTube", {-15, 0}).GetComponent<SmokeTube>();
    Step();
    // Read from the body, so it is the speed he really moves at, with whatever slows him included.
    const auto speed = [&] { return player->_playerRigidbody->Velocity().Length(); };
    world.w.Press(Key::D);
    Seconds(0.3);
    EXPECT_NEAR(speed(), 5.0f, 1e-3);
    // D stays down through the jump, so the change in speed comes from the smoke and not from a
    // new press.
    PlacePlayer({-16.2f, 0});  // into the tube's trigger area
    Seconds(0.3);
    EXPECT_TRUE(tube.smokePlayed);
    EXPECT_TRUE(tube.smoke->IsPlaying());
    EXPECT_FLOAT_EQ(tube.smoke->startLifetime, 14.5f);
    EXPECT_FLOAT_EQ(tube.smoke->simulationSpeed, 4.0f);
    EXPECT_NEAR(speed(), 3.0f, 1e-3);
    EXPECT_GE(SoundsPlayed(Fx::SmokeTube), 1);
    world.w.Press(Key::LeftShift);
    Seconds(0.2);
    // Shift slows him further inside the smoke, from 3 to 2.
    EXPECT_NEAR(speed(), 2.0f, 1e-3);
    world.w.Release(Key::LeftShift);
    Seconds(1.5);
    // About two seconds after he came in, the smoke has dropped from its opening 4 times speed to
    // 2.
    EXPECT_FLOAT_EQ(tube.smoke->simulationSpeed, 2.0f);

    // Out of the smoke: full speed at once, and the hiss stops.
    PlacePlayer({-10, 0});
    Seconds(0.2);
    EXPECT_NEAR(speed(), 5.0f, 1e-3);
    EXPECT_FALSE(tube.soundPlayed);
    // Not the emitter checked above: smoke and _smoke are two members, and the emitter runs on for
    // seconds after he has left.
    EXPECT_FALSE(tube._smoke->IsPlaying());
    world.w.Release(Key::D);

    // Back in the smoke (outside the trigger) within the 12 s: slowed, the
    // emitter runs on, but the timer still ends the slowing.
    Seconds(6.0);
    PlacePlayer({-13.3f, 0});
    world.w.Press(Key::A);
    Seconds(0.2);
    EXPECT_NEAR(speed(), 3.0f, 1e-3);
    world.w.Release(Key::A);
    // Walking west at 3 units a second for 0.2 s took him some 0.6 units off, so he is put back
    // into the smoke for the wait.
    PlacePlayer({-13.3f, 0});
    // The 12 s count from the first leaving and coming back does not restart them: 0.2 + 6 + 0.2 +
    // 6 makes 12.4, so the slowing has ended though he stands in the smoke.
    Seconds(6.0);
    EXPECT_FALSE(tube.smokePlayed);
    EXPECT_TRUE(tube.smoke->IsPlaying());
    world.w.Press(Key::A);
    PlacePlayer({-13.3f, 0});
    Step(2);
    EXPECT_NEAR(speed(), 5.0f, 1e-3);
    world.w.Release(Key::A);

    // Left for good: 12 s later the smoke stops and the tube is normal again.
    PlacePlayer({-5, 0});
    // The checks sit on both sides of the 12 s: still playing at 11.5, stopped by 12.5.
    Seconds(11.5);
    EXPECT_TRUE(tube.smoke->IsPlaying());
    Seconds(1.0);
    EXPECT_FALSE(tube.smoke->IsPlaying());
    EXPECT_TRUE(tube.tubeAnimator->GetBool("tubeNormal"));
}

TEST_F(MobilePropsYard, OnMobileLeavingTheSmokeGivesTheWalkingSpeedBack) {
    SmokeTube& tube = *Make("SmokeTube", {-15, 0}).GetComponent<SmokeTube>();
    Step();
    PlacePlayer({-16.2f, 0});
    Step(3);
    EXPECT_TRUE(tube.walkeOnTube);
    // Nobody touches the joystick here, so the speed he is set to is read, not that of his body.
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), 3.0f);
    PlacePlayer({-10, 0});
    Step(2);
    EXPECT_FLOAT_EQ(player->PlayerSpeed(), 5.0f);
}

TEST_F(PropsYard, SeeThroughSpritesFadeWhileAnythingIsBehindThem) {
    struct Case {
        const char* templ;
        // Where a body must stand to count as behind: for the pipe, (1.2, 0) from (-15, 2) gives
        // (-13.8, 2).
        Vec2 behind;  // from the object's position
    };
    const Case cases[] = {
        {"Pillar", {0, 0.3f}}, {"CeilingPipe", {1.2f, 0}}, {"CeilingGrate", {0.5f, -0.5f}}};
    for (const Case& c : cases) {
        GameObject& o = Make(c.templ, {-15, 2});
        Step();
        auto* rule = o.GetComponent<SeeThroughSprite>();
        ASSERT_NE(rule, nullptr) << c.templ;
        SpriteRenderer& sprite = *o.GetComponent<SpriteRenderer>();
        // The first colour is the plain look, the second the faded one.
        EXPECT_EQ(sprite.color, rule->colorsArray[0]);
        PlacePlayer(Vec2{-15, 2} + c.behind);
        Step(3);
        EXPECT_EQ(sprite.color, rule->colorsArray[1]) << c.templ;
        EXPECT_LT(sprite.color.a, 0.5f);
        PlacePlayer({-25, 0});
        Step(2);
        EXPECT_EQ(sprite.color, rule->colorsArray[0]) << c.templ;

        // Anything counts: a box sliding through.
        GameObject& box = world.w.Make("Box");
        box.transform().SetPosition(Vec2{-15, 2} + c.behind);
        // Without gravity the box stays where it was put for the frames the check needs.
        box.AddComponent<Rigidbody2D>().SetGravityScale(0);
        box.AddComponent<BoxCollider2D>();
        Step(3);
        EXPECT_EQ(sprite.color, rule->colorsArray[1]) << c.templ;
        Destroy(box);
        Destroy(o);
        // Lets both objects go before the next case sets its prop down on the same spot.
        Step(2);
    }
}

TEST_F(PropsYard, OnPCTheFountainBubblesForEAtItsSide) {
    GameObject& fountain = Make("DrinkingFountain", {-20, 0});
    auto& controller = *fountain.GetComponent<DrinkingFountainController>();
    Step();
    world.w.Press(Key::E);  // too far: nothing
    Step();
    world.w.Release(Key::E);
    EXPECT_EQ(SoundsPlayed(Fx::DrinkingFountain), 0);
    PlacePlayer({-21, 0});
    Step(2);
    EXPECT_TRUE(controller.enteredTrigger);
    EXPECT_TRUE(controller.interactionBalloonE->ActiveSelf());
    EXPECT_FALSE(controller.InteractButton->ActiveInHierarchy());
    world.w.Press(Key::E);
    Step(2);
    // E is held for two frames yet sounds once: the press counts, not the holding.
    EXPECT_EQ(SoundsPlayed(Fx::DrinkingFountain), 1);
    EXPECT_TRUE(controller._drinkingFountainAnim->IsInState("Bubbling"));
    Seconds(1.5);
    EXPECT_TRUE(controller._drinkingFountainAnim->IsInState("Still"));
    PlacePlayer({-25, 0});
    Step(2);
    EXPECT_FALSE(controller.interactionBalloonE->ActiveSelf());
}

TEST_F(MobilePropsYard, OnMobileTheFountainsUseButtonShowsAtItsSide) {
    GameObject& fountain = Make("DrinkingFountain", {-20, 0});
    auto& controller = *fountain.GetComponent<DrinkingFountainController>();
    PlacePlayer({-21, 0});
    Step(3);
    GameObject& button = Scene("Props/PropsControls/MobileButtons/FountainButton");
    // Needs the button and the groups above it to be on. The last check of this test asks about
    // the button alone, so there it is the button itself that was switched off.
    EXPECT_TRUE(button.ActiveInHierarchy());
    EXPECT_FALSE(controller.interactionBalloonE->ActiveSelf());
    world.w.Press(Key::E);
    Step(2);
    EXPECT_EQ(SoundsPlayed(Fx::DrinkingFountain), 0);
    // Goes through the button's own click, so its wiring to the fountain is tested as well.
    button.GetComponent<Button>()->Press();
    Seconds(0.6);  // after the click's wait
    EXPECT_EQ(SoundsPlayed(Fx::DrinkingFountain), 1);
    PlacePlayer({-25, 0});
    Step(2);
    EXPECT_FALSE(button.ActiveSelf());
}

}  // namespace
}  // namespace vb::test
