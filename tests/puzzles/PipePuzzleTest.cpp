/*
 * Tests a pipe-turning puzzle opened from a computer in a level, first the angle arithmetic of a
 * single piece and then the whole flow through real input. The fixture opens a floor with the
 * player out of reach, and its helpers walk the player over, open the panel and click pieces. A
 * click turns a piece, the piece updates its own placed flag, and the controller's count is
 * compared with a fresh count of those flags. Solving starts a wait in real time, after which the
 * panel closes and the save flag is set. The mobile fixture reruns the setup with touch controls
 * and its own scene.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PadHands.hpp"
#include "PuzzleFloor.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "puzzles/ComputerController.hpp"
#include "puzzles/Pipes.hpp"
#include "puzzles/PipesController.hpp"
#include "world/levels/CutComputersPuzzleManager.hpp"
#include "world/levels/Lv2.hpp"

namespace vb::test {
namespace {

// One row of the angle table: the piece's correct angles, the raw angle it is turned to, the whole
// degree that should be read from it, and whether it then counts as placed. The last field is
// printed when the row fails.
struct AngleCase {
    std::vector<float> correct;
    float angle;
    int reads;
    bool placed;
    const char* why;
};

// Rounding has to come before folding into 0 to 359: 359.6 rounds to 360 and folds to 0, while
// folding first would leave 360, which matches no correct angle. Halves go to the even degree, so
// 89.5 and 90.5 both read 90 but 91.5 reads 92. Negative angles fold upwards, -90 to 270, and 1890
// loses five full turns to read 90.
TEST(PipeAngles, APieceReadsItsAngleRoundedAndFoldedAndIsPlacedOnlyAtACorrectOne) {
    const AngleCase cases[] = {
        {{90}, 90, 90, true, "at its one correct angle"},
        {{90}, 180, 180, false, "a quarter turn off"},
        {{90}, 0, 0, false, "three quarters off"},
        {{90}, 89.6f, 90, true, "near enough rounds onto it"},
        {{90}, 90.5f, 90, true, "a half rounds to the even degree"},
        {{90}, 89.5f, 90, true, "and from below too"},
        {{90}, 91.5f, 92, false, "92 is the even neighbour of 91.5"},
        {{90}, 450, 90, true, "past a full turn"},
        {{90}, 1890, 90, true, "five turns on"},
        {{270}, -90, 270, true, "turned the other way"},
        {{0}, 359.6f, 0, true, "rounding up to 360 is 0 again"},
        {{0}, 360, 0, true, "a full turn is no turn"},
        {{0, 180}, 180, 180, true, "a straight piece is placed at its second angle"},
        {{0, 180}, 0, 0, true, "and at its first"},
        {{90, 270}, 180, 180, false, "but not across"},
        {{0, 180, 90}, 90, 90, false, "only two angles count"},
        {{}, 0, 0, false, "a piece without correct angles is never placed"},
    };
    TestWorld w;
    GameObject& object = w.Make("Piece");
    Pipes& piece = object.AddComponent<Pipes>();
    for (const AngleCase& c : cases) {
        piece.correctRotation = c.correct;
        // The count follows the list, so it is 0 for the empty row and 3 for {0, 180, 90}. That
        // last row must still fail at 90: a third entry is ignored even when the count includes
        // it.
        piece.possibleRotations = static_cast<int>(c.correct.size());
        object.transform().SetLocalRotation(c.angle);
        EXPECT_EQ(Pipes::ReadAngle(c.angle), c.reads) << c.why;
        EXPECT_EQ(piece.IsAtCorrectAngle(), c.placed) << c.why;
    }
    // Before it starts, a piece counts two angles whatever it lists.
    piece.correctRotation = {0, 180};
    piece.possibleRotations = 1;
    object.transform().SetLocalRotation(180);
    EXPECT_FALSE(piece.IsAtCorrectAngle()) << "one possible rotation looks at the first only";
}

// The first spot lies inside the computer's trigger area and the second outside it. Tests move
// between them to enter and leave its reach.
constexpr Vec2 kAtComputer{-17.0f, 3.4f};
constexpr Vec2 kAcrossTheRoom{-8.0f, 0.0f};

// The computers room with the pipe puzzle, the player by the computer.
class PipePuzzle : public ::testing::Test {
  protected:
    // The save is filled in before SetUp opens the scene, so the level loads with this progress
    // already in place.
    explicit PipePuzzle(bool mobile = false) : floor("pipes", mobile) {
        floor.Save().dereDeviScene = 2;
        floor.Save().cutCameraSecurityPassed = true;
    }
    // Opening the scene here and not in the constructor matters: a virtual call made while the
    // base is being constructed would pick the PC scene even for the mobile fixture.
    void SetUp() override { floor.Open(Scene(), kAcrossTheRoom); }
    virtual std::string Scene() const { return "ComputersRoom_PC"; }

    ComputerController& Computer() { return floor.Get<ComputerController>("Places/Computer"); }
    PipesController& Referee() { return floor.Get<PipesController>("ComputerPuzzle"); }
    GameObject& Panel() { return floor.Find("ComputerPuzzle/Panel"); }
    GameObject& Balloon() { return floor.Find("Places/Computer/BalloonE"); }
    // Pieces come in the holder's child order, which the tests rely on when they keep the last one
    // for the end. The pointers belong to the scene and are used without a null check, so each
    // child must carry the component.
    std::vector<Pipes*> Pieces() {
        std::vector<Pipes*> out;
        for (GameObject* child : floor.Find("ComputerPuzzle/Panel/Box/Grid/Holder").Children())
            out.push_back(child->GetComponent<Pipes>());
        return out;
    }
    // Counts from the pieces' own flags, independently of the controller's running total, so that
    // comparing the two shows a missed or doubled update.
    int Placed() {
        const auto pieces = Pieces();
        return static_cast<int>(
            std::count_if(pieces.begin(), pieces.end(), [](Pipes* p) { return p->isPlaced; }));
    }
    void OpenWithE() {
        floor.MovePlayer(kAtComputer);
        floor.PressKey(Key::E);
    }
    // Clicks a piece until it is placed; how many clicks it took.
    int Place(Pipes& piece) {
        // An already placed piece costs 0 clicks. The limit of four, a full round of quarter
        // turns, ends the loop for a piece that never gets placed.
        int clicks = 0;
        while (!piece.isPlaced && clicks < 4) {
            floor.Click(piece.gameObject());
            ++clicks;
        }
        return clicks;
    }
    // Works in child order and leaves the last ones untouched: with 15 pieces and one left,
    // indexes 0 to 13 are placed. Adding to the index instead of subtracting from the size avoids
    // unsigned wrap-around when more are left than exist.
    void SolveAllBut(int left) {
        auto pieces = Pieces();
        for (std::size_t i = 0; i + left < pieces.size(); ++i) Place(*pieces[i]);
    }
    // How many saves turned the puzzle solved.
    int SolvedSaves() const {
        // Counts changes from false to true, not saves with the flag set: false, true, true gives
        // 1, and false, true, false, true gives 2. Later saves of a solved game therefore add
        // nothing.
        int n = 0;
        bool was = false;
        for (const SaveData& d : floor.saves) {
            n += d.completePuzzle && !was;
            was = d.completePuzzle;
        }
        return n;
    }
    // The floor's level script, or one made here for a floor that has none.
    Lv2& LevelScript() {
        Lv2* script = FindObjectOfType<Lv2>();
        if (!script) {
            GameObject& o = floor.world.w.Make("LevelScript");
            script = &o.AddComponent<Lv2>();
            script->_cutComputersPuzzleMan = &o.AddComponent<CutComputersPuzzleManager>();
            script->cutComputersPuzzleObject = &floor.Find("Places/CutsceneComputersPuzzle");
            script->pivotHud = &floor.Find("Canvas/HUD");
        }
        // Done for a found script as well as a made one, so the controller always holds the script
        // returned here. Call this before the last piece is placed.
        Referee()._lv2 = script;
        return *script;
    }

    PuzzleFloor floor;
};

TEST_F(PipePuzzle, TheComputerOffersThePuzzleInReachAndEOpensItWithTheClockStopped) {
    EXPECT_FALSE(Balloon().ActiveSelf());
    floor.MovePlayer(kAtComputer);
    EXPECT_TRUE(Computer().enteredTrigger);
    EXPECT_TRUE(Balloon().ActiveSelf()) << "the E balloon shows on PC";

    // Behind the pause panel E does nothing: the panel would open over it.
    floor.PressKey(Key::Escape);
    ASSERT_TRUE(floor.Find("Canvas/PausePanel").ActiveSelf());
    floor.PressKey(Key::E);
    EXPECT_FALSE(Panel().ActiveSelf());
    floor.PressKey(Key::Escape);
    // The clock has to be running again here, or the stopped clock checked after the next E could
    // be left over from the pause.
    ASSERT_EQ(floor.Clock(), 1.0f);

    floor.PressKey(Key::E);
    EXPECT_TRUE(Panel().ActiveSelf());
    EXPECT_EQ(floor.Clock(), 0.0f);
    EXPECT_FALSE(floor.CanPause());
    EXPECT_TRUE(Computer().openPuzzle);

    // Nothing in the level moves meanwhile, and Escape does not pause.
    const Vec2 was = floor.Player().transform().Position();
    const float gameTime = Time::GameTime();
    floor.PressKey(Key::Escape);
    floor.world.w.Press(Key::D);
    floor.Step(30);
    floor.world.w.Release(Key::D);
    floor.Step();
    EXPECT_EQ(floor.Player().transform().Position(), was);
    EXPECT_EQ(Time::GameTime(), gameTime);
    EXPECT_FALSE(floor.Find("Canvas/PausePanel").ActiveSelf());

    floor.MovePlayer(kAcrossTheRoom);
    EXPECT_TRUE(Panel().ActiveSelf()) << "the frozen player never leaves the area";
}

TEST_F(PipePuzzle, TurningCountsThePlacedPiecesBothWays) {
    OpenWithE();
    ASSERT_EQ(Referee().totalPipes, 15);
    EXPECT_EQ(Referee().correctedPipes, Placed()) << "pieces that start placed are counted";
    auto pieces = Pieces();
    // The last piece stays out of place, or placing the others would solve the puzzle.
    if (pieces.back()->isPlaced) floor.Click(pieces.back()->gameObject());
    ASSERT_FALSE(pieces.back()->isPlaced);
    // Fourteen of the fifteen pieces, leaving out the last one, which was turned out of place
    // above.
    for (int i = 0; i < 14; ++i) {
        Pipes& piece = *pieces[static_cast<std::size_t>(i)];
        const int clicks = Place(piece);
        // A piece with two opposite correct angles is at most one quarter turn away. One with a
        // single angle may have just passed it and need three more.
        EXPECT_LE(clicks, piece.correctRotation.size() == 2 ? 1 : 3) << piece.gameObject().Name();
        EXPECT_TRUE(piece.isPlaced);
        EXPECT_EQ(Referee().correctedPipes, Placed());
    }
    // A placed straight piece: away and back.
    Pipes& straight = **std::find_if(pieces.begin(), pieces.end() - 1,
                                     [](Pipes* p) { return p->correctRotation.size() == 2; });
    // One click lays a straight piece across and the next brings it to its opposite angle, which
    // is also correct. The count must therefore drop by one and come back.
    const int before = Referee().correctedPipes;
    floor.Click(straight.gameObject());
    EXPECT_FALSE(straight.isPlaced);
    EXPECT_EQ(Referee().correctedPipes, before - 1);
    floor.Click(straight.gameObject());
    EXPECT_EQ(Referee().correctedPipes, before);
    EXPECT_LE(Referee().correctedPipes, Referee().totalPipes);
    EXPECT_EQ(floor.Get<AudioSource>("Sounds/Shared").clip.name, "fx/21");
}

TEST_F(PipePuzzle, APadOpensItWithATurnsEachPipeByTheDpadAndAAndSolvesIt) {
    LevelScript();
    PadHands pad{floor.world.w};
    floor.MovePlayer(kAtComputer);
    pad.Tap(PadButton::A);
    ASSERT_TRUE(Panel().ActiveSelf()) << "A does what E does";
    for (Pipes* piece : Pieces()) {
        ASSERT_TRUE(pad.Choose(piece->gameObject())) << piece->gameObject().Name();
        for (int turns = 0; !piece->isPlaced && turns < 4; ++turns) pad.Tap(PadButton::A);
        // Placing the last piece solves the puzzle, so the saved flag is accepted in place of the
        // piece's own.
        EXPECT_TRUE(piece->isPlaced || floor.Save().completePuzzle) << piece->gameObject().Name();
    }
    floor.Seconds(Referee().delay + 0.05);
    EXPECT_TRUE(floor.Save().completePuzzle);
    EXPECT_EQ(SolvedSaves(), 1);
    EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(PipePuzzle, TheXClosesThePanelAndReopeningGoesOnWithTheSamePieces) {
    OpenWithE();
    auto pieces = Pieces();
    Place(*pieces[0]);
    std::vector<float> angles;
    // Angles are noted after one piece has been turned, so a reset to the starting layout on
    // reopening would show up below.
    for (Pipes* p : pieces) angles.push_back(p->transform().Rotation());
    const int placed = Referee().correctedPipes;

    floor.Click(floor.Find("ComputerPuzzle/Panel/Box/Grid/Close"));
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_EQ(floor.Clock(), 1.0f);
    EXPECT_TRUE(floor.CanPause()) << "Escape pauses again once the panel is closed";

    floor.PressKey(Key::E);
    ASSERT_TRUE(Panel().ActiveSelf()) << "E opens the panel again";
    EXPECT_EQ(floor.Clock(), 0.0f);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(pieces[i]->transform().Rotation(), angles[i]);
    EXPECT_EQ(Referee().correctedPipes, placed);
}

TEST_F(PipePuzzle, SolvingHacksTheComputerWaitsInRealTimeAndSavesTheFlagOnce) {
    LevelScript();
    OpenWithE();
    SolveAllBut(1);
    // Checked one piece short of the end, so the single save counted later can only come from the
    // last piece.
    ASSERT_EQ(SolvedSaves(), 0);
    Place(*Pieces().back());

    EXPECT_FALSE(floor.Find("ComputerPuzzle/Panel/Box/Grid").ActiveSelf());
    EXPECT_TRUE(floor.Find("ComputerPuzzle/Panel/Box/Hacked").ActiveInHierarchy());
    EXPECT_EQ(floor.Get<AudioSource>("Sounds/Shared").clip.name, "fx/23");
    floor.Step();
    EXPECT_TRUE(floor.Get<Animator>("Places/Computer").IsInState("Hacked"));
    EXPECT_TRUE(Panel().ActiveSelf()) << "the message shows for the delay";
    EXPECT_EQ(floor.Clock(), 0.0f);

    floor.Seconds(Referee().delay + 0.05);
    EXPECT_FALSE(Panel().ActiveSelf()) << "the wait ran in real time with the clock stopped";
    EXPECT_FALSE(Balloon().ActiveSelf()) << "a solved computer offers nothing more";
    EXPECT_TRUE(floor.Save().completePuzzle);
    EXPECT_EQ(SolvedSaves(), 1);

    // The floor's cutscene takes over, and gives the clock and the pause back at its end.
    for (int i = 0; i < 60 * 60 && !floor.Save().cutComputersPuzzlePassed; ++i) floor.Step();
    // The loop above gives up after 3600 frames, so a cutscene that never ends fails here instead
    // of hanging the test.
    EXPECT_TRUE(floor.Save().cutComputersPuzzlePassed);
    EXPECT_EQ(floor.Clock(), 1.0f);
    EXPECT_TRUE(floor.CanPause());
    floor.PressKey(Key::E);
    EXPECT_FALSE(Panel().ActiveSelf()) << "nor does E open it again";
    EXPECT_EQ(SolvedSaves(), 1);
}

TEST_F(PipePuzzle, ASolvedComputerStaysSolvedAfterALoad) {
    floor.Save().completePuzzle = true;
    // SetUp already opened the floor unsolved. It is opened again so that the computer starts with
    // the flag set.
    floor.Open("ComputersRoom_PC", kAcrossTheRoom);
    floor.Step();
    EXPECT_TRUE(floor.Get<Animator>("Places/Computer").IsInState("Hacked"));
    floor.MovePlayer(kAtComputer);
    EXPECT_FALSE(Computer().enteredTrigger);
    EXPECT_FALSE(Balloon().ActiveSelf());
    floor.PressKey(Key::E);
    EXPECT_FALSE(Panel().ActiveSelf());
    EXPECT_EQ(floor.Clock(), 1.0f);
}

// Runs the same helpers on the touch version of the floor. Only the mobile switch and the scene
// name differ, and it adds access to the interact button.
class PipePuzzleMobile : public PipePuzzle {
  protected:
    PipePuzzleMobile() : PipePuzzle(true) {}
    std::string Scene() const override { return "ComputersRoom_Mobile"; }
    GameObject& Button() { return floor.Find("MobileControls/ComputerInteractButton"); }
};

TEST_F(PipePuzzleMobile, TheInteractButtonShowsOnlyInReachAndATapOpensThePanel) {
    EXPECT_FALSE(Button().ActiveSelf());
    floor.MovePlayer(kAtComputer);
    EXPECT_TRUE(Button().ActiveSelf());
    EXPECT_FALSE(Balloon().ActiveSelf()) << "no E balloon on mobile";
    floor.PressKey(Key::E);
    EXPECT_FALSE(Panel().ActiveSelf()) << "E is the PC's";
    floor.MovePlayer(kAcrossTheRoom);
    EXPECT_FALSE(Button().ActiveSelf());

    // The player has to come back first, as the button is hidden out of reach and could not be
    // tapped.
    floor.MovePlayer(kAtComputer);
    floor.Tap(floor.ScreenPoint(Button()));
    EXPECT_TRUE(Panel().ActiveSelf());
    EXPECT_EQ(floor.Clock(), 0.0f);
    EXPECT_FALSE(floor.CanPause());

    for (Pipes* piece : Pieces())
        for (int i = 0; i < 4 && !piece->isPlaced; ++i)
            floor.Tap(floor.ScreenPoint(piece->gameObject()));
    // Waits slightly longer than the controller's delay, because the flag is saved only after it
    // has run out.
    floor.Seconds(Referee().delay + 0.05);
    EXPECT_TRUE(floor.Save().completePuzzle);
    EXPECT_FALSE(Button().ActiveSelf()) << "the solved computer's button goes";
}

}  // namespace
}  // namespace vb::test
