/*
 * Plays the wire puzzle that repairs a bank floor's power panel as a player would, with keys,
 * clicks, drags and touches, on the PC and the mobile scene. The fixture fills in the save, loads
 * the scene and finds the panel, wire ends and light anew at each call. A test opens the panel,
 * drags left ends to right ends, steps through the wait that follows, then reads the save, the
 * clock and the scene. Flags that the floor reads while loading have to be in the save before
 * Load().
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PuzzleFloor.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/GlobalLight2D.hpp"
#include "platform/render/LineRenderer.hpp"
#include "puzzles/PowerPanelController.hpp"
#include "puzzles/Wire.hpp"
#include "puzzles/WireTaskController.hpp"
#include "world/levels/CutsceneWirePuzzleMan.hpp"
#include "world/levels/Lv4.hpp"

namespace vb::test {
namespace {

constexpr Vec2 kAtPanel{0.0f, 12.3f};
constexpr Vec2 kAcrossTheRoom{6.0f, 10.5f};

// The money vault with its broken power panel, the player by the panel.
class WirePuzzle : public ::testing::Test {
  protected:
    // Runs before SetUp() loads the scene, so the floor finds these values in the save while it
    // loads.
    explicit WirePuzzle(bool mobile = false) : floor("wires", mobile) {
        SaveData& save = floor.Save();
        save.dereDeviScene = 4;
        save.passedLv3 = save.cutBombermanPassed = true;
    }
    void SetUp() override { Load(); }
    // Called from SetUp(), when the whole object is built, so the mobile fixture's override is in
    // force. Called from this constructor it would still give the PC scene.
    virtual std::string Scene() const { return "MoneyVault_PC"; }
    // A test may change the save and call this again to load the scene with the new values. The
    // list of recorded saves is not emptied in between.
    void Load() {
        floor.Open(Scene(), kAcrossTheRoom);
        floor.Step();
    }

    WireTaskController& Task() { return floor.Get<WireTaskController>("WirePuzzle"); }
    PowerPanelController& PowerPanel() {
        return floor.Get<PowerPanelController>("Places/PowerPanel");
    }
    GameObject& Panel() { return floor.Find("WirePuzzle/Panel"); }
    bool RoomLit() { return floor.Get<GlobalLight2D>("Places/PowerPanel").Shines(); }
    bool DoorOpen() {
        return floor.Get<Animator>("Doors/AutomaticDoor").GetBool("automaticDoorOpen");
    }
    bool Sparks() { return floor.Find("Places/PowerPanel/Sparks/Burst").ActiveSelf(); }
    Wire& Left(std::size_t i) { return *Task()._leftWires.at(i); }
    Wire& Right(std::size_t i) { return *Task()._rightWires.at(i); }
    // The right end that shares the left end's colour.
    Wire& Partner(const Wire& left) {
        // Takes the first right end of the colour, which is enough while the colours are dealt out
        // once each. With no match the throw fails the test instead of handing back a wrong end.
        for (const Ref<Wire>& r : Task()._rightWires)
            if (r->CustomColor == left.CustomColor) return *r;
        throw std::runtime_error("no partner");
    }
    Wire& NotPartner(const Wire& left) {
        for (const Ref<Wire>& r : Task()._rightWires)
            if (!(r->CustomColor == left.CustomColor)) return *r;
        throw std::runtime_error("every end has that colour");
    }
    Vec2 At(const Wire& w) { return floor.ScreenPoint(w.gameObject()); }
    Vec2 Between(const Wire& a, const Wire& b) { return (At(a) + At(b)) * 0.5f; }
    // A drag from one end straight to another.
    void DragTo(Wire& from, Wire& to) { floor.Drag(At(from), {Between(from, to), At(to)}); }
    // Uses the panel once, whatever its state: a broken panel opens its puzzle, while a repaired
    // one breaks and needs another press to open.
    void Open() {
        floor.MovePlayer(kAtPanel);
        floor.PressKey(Key::E);
    }
    // Each wire is a full press, move and release, so the panel must already be open. The last
    // release completes the task and starts its wait.
    void ConnectAll() {
        for (const Ref<Wire>& l : Task()._leftWires) DragTo(*l, Partner(*l));
    }
    // The floor's level script, or one made here for a floor that has none.
    Lv4& LevelScript() {
        Lv4* script = FindObjectOfType<Lv4>();
        if (!script) {
            GameObject& o = floor.world.w.Make("LevelScript");
            script = &o.AddComponent<Lv4>();
            script->_cutWirePuzzleMan = &o.AddComponent<CutsceneWirePuzzleMan>();
            script->cutWirePuzzleObject = &floor.Find("Places/CutsceneWirePuzzle");
            script->pivotHud = &floor.Find("Canvas/HUD");
        }
        // Done for a found script as well, so the task holds the very script returned here. It has
        // to happen before the last wire is connected, as the repair hands over to it.
        Task()._lv4 = script;
        return *script;
    }
    // Counts saves that carry the flag, not changes of it: a later save for another reason would
    // count too while the panel stays repaired. A result of 1 therefore means a single save since
    // the repair.
    int RepairSaves() const {
        return static_cast<int>(
            std::count_if(floor.saves.begin(), floor.saves.end(),
                          [](const SaveData& d) { return d.repairedPowerPanel; }));
    }

    PuzzleFloor floor;
};

TEST_F(WirePuzzle, ThePanelPairsEveryEndWithOneColourAndOpensWithTheClockStopped) {
    EXPECT_FALSE(RoomLit()) << "a broken panel leaves the floor dark";
    std::vector<Color> colours;
    for (std::size_t i = 0; i < 4; ++i) {
        colours.push_back(Left(i).CustomColor);
        EXPECT_EQ(Partner(Left(i)).CustomColor, Left(i).CustomColor);
        EXPECT_EQ(Left(i)._image->color, Left(i).CustomColor) << "the end shows its colour";
    }
    // Exactly one hit for each colour rules out a repeat and a gap at once: two left ends in the
    // same colour would give a count of 2.
    for (const Color& c : Task()._wireColors)
        EXPECT_EQ(std::count(colours.begin(), colours.end(), c), 1) << "each colour once";

    EXPECT_FALSE(floor.Find("Places/PowerPanel/BalloonE").ActiveSelf());
    Open();
    EXPECT_TRUE(floor.Find("Places/PowerPanel/BalloonE").ActiveSelf());
    EXPECT_TRUE(Panel().ActiveSelf());
    EXPECT_EQ(floor.Clock(), 0.0f);
    EXPECT_FALSE(floor.CanPause());
    // The puzzle has stopped the clock already, so Escape must not put the pause panel on top of
    // it.
    floor.PressKey(Key::Escape);
    EXPECT_FALSE(floor.Find("Canvas/PausePanel").ActiveSelf());
}

TEST_F(WirePuzzle, ALeftEndConnectsOnlyToTheRightEndOfItsColourNearEnough) {
    Open();
    Wire& first = Left(0);
    Wire& wrong = NotPartner(first);
    Wire& partner = Partner(first);

    // Right ends are targets only.
    floor.PointAt(At(partner));
    floor.world.w.Press(Key::Mouse0);
    floor.Step();
    floor.PointAt(Between(partner, first));
    EXPECT_FALSE(Task().CurrentDraggedWire) << "a right end is not dragged";
    floor.PointAt(At(first));
    floor.world.w.Release(Key::Mouse0);
    floor.Step();
    EXPECT_FALSE(first.IsSuccess());

    // While dragged, the line runs from the end to the pointer.
    floor.PointAt(At(first));
    floor.world.w.Press(Key::Mouse0);
    floor.Step();
    floor.PointAt(Between(first, wrong));
    EXPECT_EQ(Task().CurrentDraggedWire.Get(), &first);
    floor.Step();
    const LineRenderer& line = *first._lineRenderer;
    EXPECT_NEAR(Vec2::Distance(line.GetPosition(0), first.transform().Position()), 0, 1e-3);
    // Point 0 stays at the wire's end and point 1 follows the pointer; more than 1 world unit
    // between them shows that the line was really drawn out.
    EXPECT_GT(Vec2::Distance(line.GetPosition(0), line.GetPosition(1)), 1.0f);
    floor.PointAt(At(wrong));
    floor.world.w.Release(Key::Mouse0);
    floor.Step();
    EXPECT_FALSE(first.IsSuccess()) << "another colour";
    EXPECT_FALSE(Task().CurrentDraggedWire);
    floor.Step();
    EXPECT_EQ(line.GetPosition(0), line.GetPosition(1)) << "the line is gone in the next frame";

    // Let go over empty space: the last end passed over decides.
    const Vec2 empty = Between(first, partner) + Vec2{0, 30};
    // The release point is 30 pixels off the middle between the two ends, so no end is under the
    // pointer when the button goes up.
    floor.Drag(At(first), {At(wrong), empty});
    EXPECT_FALSE(first.IsSuccess()) << "last over another colour";

    // Too far for this end.
    first.connectDistanceThreshold = 1.0f;
    // Colour and path are right here, so the lowered reach is what refuses the wire. It goes back
    // to 14 for the drags that follow.
    DragTo(first, partner);
    EXPECT_FALSE(first.IsSuccess()) << "beyond its reach";
    first.connectDistanceThreshold = 14.0f;

    floor.Drag(At(first), {Between(first, partner), At(partner), empty});
    ASSERT_TRUE(first.IsSuccess()) << "last over its own colour, however far it was let go";
    EXPECT_TRUE(partner.IsSuccess());
    EXPECT_EQ(first._connectedWire.Get(), &partner);
    EXPECT_EQ(partner._connectedWire.Get(), &first);
    EXPECT_EQ(floor.Get<AudioSource>("WirePuzzle/AudioWire").clip.name, "fx/38");

    // A connected end stays as it is.
    const Vec2 drawnTo = line.GetPosition(1);
    floor.Drag(At(first), {Between(first, wrong), At(wrong)});
    EXPECT_FALSE(Task().CurrentDraggedWire);
    EXPECT_EQ(line.GetPosition(1), drawnTo) << "its line is not dragged again";
    EXPECT_EQ(first._connectedWire.Get(), &partner);

    // A right end takes one wire: another end of the same colour finds it taken.
    Wire& second = Left(1);
    second.SetColor(first.CustomColor);
    // The two left ends now share a colour, so the refusal has to come from the partner being
    // taken.
    DragTo(second, partner);
    EXPECT_FALSE(second.IsSuccess());
    EXPECT_EQ(partner._connectedWire.Get(), &first);
}

TEST_F(WirePuzzle, EveryEndConnectedRepairsThePanelOnceAfterItsRealTimeWait) {
    // With the cutscene marked as seen, the repair gives the game back directly. The door's flag
    // lets it open again once there is power.
    floor.Save().openAutomaticDoor = floor.Save().cutWirePuzzlePassed = true;
    Open();
    // Used again while open, by the key and by the button's binding.
    floor.PressKey(Key::E);
    PowerPanel().Interaction();
    ConnectAll();
    EXPECT_TRUE(Task().IsTaskCompleted());
    EXPECT_TRUE(Panel().ActiveSelf()) << "the connected wires show for the wait";
    EXPECT_FALSE(floor.Save().repairedPowerPanel);

    // The clock stands at 0 during the wait, so a wait in game time would never end. The extra
    // 0.05 s covers the frame in which it runs out.
    floor.Seconds(Task().delay + 0.05);
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_TRUE(floor.Save().repairedPowerPanel);
    EXPECT_EQ(RepairSaves(), 1);
    EXPECT_EQ(floor.Clock(), 1.0f);
    EXPECT_TRUE(floor.CanPause()) << "the cutscene was seen before: the pause is back at once";
    EXPECT_EQ(floor.Get<AudioSource>("Places/PowerPanel").clip.name, "fx/36");
    // Success frees the ends again; otherwise a panel that breaks later would open already solved.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(Left(i).IsSuccess());
        EXPECT_FALSE(Right(i)._connectedWire);
    }
    floor.Step();
    EXPECT_TRUE(RoomLit());
    EXPECT_TRUE(floor.Get<Animator>("Places/PowerPanel").IsInState("LightOn"));
    EXPECT_TRUE(DoorOpen()) << "the door had opened before";
    floor.Seconds(1.0);
    EXPECT_EQ(RepairSaves(), 1);
}

TEST_F(WirePuzzle, TheFirstRepairHandsOverToTheFloorsCutscene) {
    LevelScript();
    Open();
    ConnectAll();
    floor.Seconds(Task().delay + 0.05);
    ASSERT_TRUE(floor.Save().repairedPowerPanel);
    // Either the cutscene has already run to its end or the pause is still locked. A pause given
    // back in mid-cutscene would fail both halves.
    EXPECT_TRUE(floor.Save().cutWirePuzzlePassed || !floor.CanPause())
        << "the pause waits for the cutscene's end";
    // Stops as soon as the cutscene is marked as seen and gives up after 3600 frames, so one that
    // hangs fails the check below instead of blocking the run.
    for (int i = 0; i < 60 * 60 && !floor.Save().cutWirePuzzlePassed; ++i) floor.Step();
    EXPECT_TRUE(floor.Save().cutWirePuzzlePassed);
    EXPECT_EQ(floor.Clock(), 1.0f);
    EXPECT_TRUE(floor.CanPause());
}

TEST_F(WirePuzzle, TheRepairedPanelBreaksAgainAndReopensWithTheSameColours) {
    // SetUp() has loaded the floor with a broken panel, so the changed save takes a second Load()
    // to show from the start.
    floor.Save().repairedPowerPanel = floor.Save().openAutomaticDoor = true;
    Load();
    EXPECT_TRUE(RoomLit()) << "a repaired panel lights the floor from the start";
    std::vector<Color> colours;
    for (std::size_t i = 0; i < 4; ++i) colours.push_back(Left(i).CustomColor);

    Open();
    EXPECT_FALSE(Panel().ActiveSelf()) << "using a repaired panel breaks it";
    EXPECT_FALSE(floor.Save().repairedPowerPanel);
    EXPECT_FALSE(floor.saves.back().repairedPowerPanel) << "and saves it";
    EXPECT_EQ(floor.Get<AudioSource>("Places/PowerPanel").clip.name, "fx/37");
    floor.Step();
    EXPECT_FALSE(RoomLit());
    EXPECT_FALSE(DoorOpen());
    EXPECT_TRUE(Sparks());
    // The sparks still show a little after 2.0 s and are gone a little after 2.15 s, which
    // brackets their 2.05 s.
    floor.Seconds(2.0);
    EXPECT_TRUE(Sparks());
    floor.Seconds(0.15);
    EXPECT_FALSE(Sparks()) << "the sparks last 2.05 s";

    // The earlier press was spent on breaking the panel, so opening it takes this second one. The
    // wires start unconnected but keep their colours.
    floor.PressKey(Key::E);
    ASSERT_TRUE(Panel().ActiveSelf());
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(Left(i).IsSuccess());
        EXPECT_EQ(Left(i).CustomColor, colours[i]);
    }
    ConnectAll();
    floor.Seconds(Task().delay + 0.05);
    EXPECT_TRUE(floor.Save().repairedPowerPanel) << "repaired again";
}

// The sparks of a panel broken again last 2.05 s of game time: a pause in
// between holds them, however long it lasts.
TEST_F(WirePuzzle, ThePanelsSparksWaitOnGameTime) {
    floor.Save().repairedPowerPanel = floor.Save().openAutomaticDoor = true;
    Load();
    Open();  // breaks it
    floor.Step();
    ASSERT_TRUE(Sparks());
    // Game time runs to 1.0 s, stands still for the 3.0 s of the pause, then reaches about 1.9 s
    // with sparks and 2.2 s without. Counted in real time they would have gone out during the
    // pause.
    floor.Seconds(1.0);
    floor.PressKey(Key::Escape);
    ASSERT_EQ(floor.Clock(), 0.0f);
    floor.Seconds(3.0);
    EXPECT_TRUE(Sparks()) << "the pause holds them";
    floor.PressKey(Key::Escape);
    floor.Seconds(0.9);
    EXPECT_TRUE(Sparks());
    floor.Seconds(0.3);
    EXPECT_FALSE(Sparks());
}

TEST_F(WirePuzzle, TheXLeavesThePanelAsItIsAndLetsTheGameRun) {
    Open();
    DragTo(Left(0), Partner(Left(0)));
    floor.Click(floor.Find("WirePuzzle/Panel/Box/Close"));
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_EQ(floor.Clock(), 1.0f);
    EXPECT_TRUE(floor.CanPause());
    floor.PressKey(Key::E);
    EXPECT_TRUE(Panel().ActiveSelf());
    EXPECT_TRUE(Left(0).IsSuccess()) << "the wire stays connected";
    // Starts at 1, since end 0 kept its wire while the panel was closed: three new wires complete
    // the four.
    for (std::size_t i = 1; i < 4; ++i) DragTo(Left(i), Partner(Left(i)));
    floor.Seconds(Task().delay + 0.05);
    EXPECT_TRUE(floor.Save().repairedPowerPanel);
}

// The same fixture on the mobile build and scene, where a button on the screen takes the place of
// the key and its balloon.
class WirePuzzleMobile : public WirePuzzle {
  protected:
    WirePuzzleMobile() : WirePuzzle(true) {}
    std::string Scene() const override { return "MoneyVault_Mobile"; }
    GameObject& Button() { return floor.Find("MobileControls/PowerPanelInteractButton"); }
};

TEST_F(WirePuzzleMobile, TheInteractButtonShowsOnlyInReachAndWiresDragByTouch) {
    EXPECT_FALSE(Button().ActiveSelf());
    floor.MovePlayer(kAtPanel);
    EXPECT_TRUE(Button().ActiveSelf());
    EXPECT_FALSE(floor.Find("Places/PowerPanel/BalloonE").ActiveSelf());
    floor.MovePlayer(kAcrossTheRoom);
    EXPECT_FALSE(Button().ActiveSelf());

    floor.MovePlayer(kAtPanel);
    floor.Tap(floor.ScreenPoint(Button()));
    ASSERT_TRUE(Panel().ActiveSelf());
    EXPECT_EQ(floor.Clock(), 0.0f);
    for (const Ref<Wire>& l : Task()._leftWires) {
        Wire& to = Partner(*l);
        // One event a frame with finger 0 down throughout, so the wire passes the same start,
        // halfway point and target as in a mouse drag.
        floor.world.w.Touch(TouchEvent::Phase::Down, 0, At(*l));
        floor.Step();
        floor.world.w.Touch(TouchEvent::Phase::Move, 0, Between(*l, to));
        floor.Step();
        floor.world.w.Touch(TouchEvent::Phase::Move, 0, At(to));
        floor.Step();
        floor.world.w.Touch(TouchEvent::Phase::Up, 0, At(to));
        floor.Step();
        EXPECT_TRUE(l->IsSuccess());
    }
    floor.Seconds(Task().delay + 0.05);
    EXPECT_TRUE(floor.Save().repairedPowerPanel);
    for (int i = 0; i < 60 * 20 && GameController::Instance()->RunningCutscene(); ++i) floor.Step();
    floor.Step();
    EXPECT_TRUE(Button().ActiveSelf()) << "a repaired panel can still be used";
}

// The first repair's cutscene plays with the player still at the panel: its
// button is off the screen meanwhile, a tap on where it was breaks nothing, and
// the cutscene ends with the game running.
TEST_F(WirePuzzleMobile, TheFirstRepairsCutsceneTakesNoTapOnThePanelsButton) {
    LevelScript();
    floor.MovePlayer(kAtPanel);
    // Noted while the button is on the screen, because it is hidden by the time the second tap
    // lands there.
    const Vec2 button = floor.ScreenPoint(Button());
    floor.Tap(button);
    ASSERT_TRUE(Panel().ActiveSelf());
    ConnectAll();
    floor.Seconds(Task().delay + 0.05);
    ASSERT_TRUE(floor.Save().repairedPowerPanel);
    GameController& level = *GameController::Instance();
    ASSERT_TRUE(level.RunningCutscene());
    floor.Seconds(0.3);
    EXPECT_FALSE(Button().ActiveSelf()) << "nothing to use while the cutscene plays";
    floor.Tap(button);
    PowerPanel().Interaction();  // the button's binding, however it is reached
    EXPECT_TRUE(floor.Save().repairedPowerPanel) << "the panel was broken mid-cutscene";
    for (int i = 0; i < 60 * 20 && level.RunningCutscene(); ++i) floor.Step();
    EXPECT_FALSE(level.RunningCutscene());
    EXPECT_TRUE(floor.Save().cutWirePuzzlePassed);
    EXPECT_EQ(floor.Clock(), 1.0f);
    EXPECT_TRUE(floor.CanPause());
    EXPECT_TRUE(floor.Find("Canvas/HUD").ActiveSelf());
    floor.Step();
    EXPECT_TRUE(Button().ActiveSelf()) << "and the panel's button is back";
}

}  // namespace
}  // namespace vb::test
