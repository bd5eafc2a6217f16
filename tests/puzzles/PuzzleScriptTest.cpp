/*
 * Solves both puzzles from input scripts alone, the way a recorded game would be played back. Each
 * test runs the same floor several times. A first run finds the interact button on mobile, a
 * second plays the opening and reads the dealt puzzle to write the solving moves, and a fresh
 * third run plays the complete script and checks the save. This works because every run starts
 * from the same seed and save values, so the layout read in one run is the layout met in the next.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TestWorld.hpp"
#include "platform/InputScript.hpp"
#include "platform/SceneFile.hpp"
#include "platform/ui/RectTransform.hpp"
#include "puzzles/Pipes.hpp"
#include "puzzles/PipesController.hpp"
#include "puzzles/Wire.hpp"
#include "puzzles/WireTaskController.hpp"
#include "services/SaveSystem.hpp"

namespace vb::test {
namespace {

// One puzzle on its floor: where the player starts, a walk up to the panel,
// and what the floor's save must say.
struct Floor {
    // Names the script and the save folder, so it has to differ between floors.
    const char* name;
    // The scene's name without its build: "_Mobile" or "_PC" is added when a run loads it.
    const char* base;
    // Straight below the panel, so that walking up alone brings the player into reach.
    Vec2 spawn;
    int code;
};
const Floor kComputers{"pipes", "ComputersRoom", {-17.0f, 0.5f}, 2};
const Floor kVault{"wires", "MoneyVault", {0.0f, 10.5f}, 4};

// The game as the command line starts it, playing an input script from frame 1.
class ScriptedRun {
  public:
    // The 7 is the same for every run, which makes the deal repeat; a value that varied would
    // leave the written moves aimed at another layout.
    ScriptedRun(const Floor& floor, bool mobile, const std::string& script, int pass)
        : w(7, mobile), script_(InputScript::Parse(script, std::string(floor.name) + ".txt")) {
        // The folder carries the pass number, such as script-pipes1, so the save from a look-ahead
        // run is not picked up by the run after it.
        SaveSystem::SetSaveFolder(
            TestFolder(std::string("script-") + floor.name + std::to_string(pass)));
        Instantiate(TemplateRef{"GameManager"});
        // The save is filled in before the scene loads, so that the level starts from it. The
        // story flags for both floors are set together, whichever floor is played.
        SaveData& save = SaveSystem::LocalData();
        save.dereDeviScene = floor.code;
        save.lastChackPointPos = floor.spawn;
        save.cutCameraSecurityPassed = save.cutBombermanPassed = save.passedLv3 = true;
        // The feed keeps a pointer to this object, so a run must stay where it was built and not
        // be copied or moved.
        w.engine.AddInputFeed([this](InputState& in, std::uint64_t f) { script_.Apply(in, f); });
        w.engine.LoadSceneNow(std::string(floor.base) + (mobile ? "_Mobile" : "_PC"));
        // The floor's guards are left out: the script is about the panel.
        if (GameObject* cops = w.engine.ActiveScene().FindPath("Cops")) cops->SetActive(false);
    }
    ~ScriptedRun() { SaveSystem::SetSaveFolder({}); }

    // The frame is counted from the start of the run, not from now; a frame already reached steps
    // nothing.
    void PlayTo(std::uint64_t frame) {
        while (Time::FrameCount() < frame) w.Step();
    }
    // The path must exist: the result is dereferenced without a check.
    GameObject& Find(const std::string& path) { return *w.engine.ActiveScene().FindPath(path); }
    Vec2 OnScreen(GameObject& element) {
        const RectTransform& rect = *element.GetComponent<RectTransform>();
        return rect.LocalToScreen().Apply(rect.LocalRect().Center());
    }

    TestWorld w;

  private:
    InputScript script_;
};

// Writes a player's input, frame by frame, as a recorded script would hold it.
class Script {
  public:
    explicit Script(bool mobile) : mobile_(mobile) {}
    std::uint64_t Frame() const { return frame_; }
    std::string Text() const { return out_.str(); }

    // Moves the frame counter on and writes nothing, so keys or touches that are down stay down
    // meanwhile.
    void Wait(int frames) { frame_ += static_cast<std::uint64_t>(frames); }
    // Walks up for a second: on PC with W, on mobile with the move joystick.
    void WalkUp() {
        if (mobile_) {
            // Finger 1 holds the joystick, pushed 90 up from where it went down; taps and drags
            // use finger 0.
            Line("touch down 1 140 140");
            Line("touch move 1 140 230");
            Wait(60);
            Line("touch up 1 140 230");
        } else {
            Line("down W");
            Wait(60);
            Line("up W");
        }
    }
    // The E key on PC, a tap on the panel's interact button on mobile.
    void Interact(Vec2 button) {
        if (mobile_) {
            Tap(button);
        } else {
            Line("down E");
            Line("up E");
        }
    }
    void Tap(Vec2 at) {
        if (mobile_) {
            Line("touch down 0 " + Xy(at));
            Line("touch up 0 " + Xy(at));
        } else {
            Line("pointer " + Xy(at));
            Line("down Mouse0");
            Line("up Mouse0");
        }
    }
    void Drag(Vec2 from, Vec2 to) {
        // The halfway point gives the drag a position between its ends, so the pointer is seen
        // moving and does not jump straight to the target.
        const Vec2 mid = (from + to) * 0.5f;
        if (mobile_) {
            Line("touch down 0 " + Xy(from));
            Line("touch move 0 " + Xy(mid));
            Line("touch move 0 " + Xy(to));
            Line("touch up 0 " + Xy(to));
        } else {
            Line("pointer " + Xy(from));
            Line("down Mouse0");
            Line("pointer " + Xy(mid));
            Line("pointer " + Xy(to));
            Line("up Mouse0");
        }
    }

  private:
    // The counter goes up before it is written, so each event gets a frame of its own and the
    // first possible one is frame 1. After Wait(5) the next line is stamped 6.
    void Line(const std::string& what) { out_ << ++frame_ << ' ' << what << '\n'; }
    static std::string Xy(Vec2 p) {
        // Coordinates are cut down to whole numbers, so 412.7 becomes 412; a target must be larger
        // than that error.
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    }
    bool mobile_;
    std::uint64_t frame_ = 0;
    std::ostringstream out_;
};

class PuzzleScript : public ::testing::TestWithParam<bool> {
  protected:
    bool Mobile() const { return GetParam(); }
    // The player walks up to the panel and opens it: the script so far.
    Script Opening(const Floor& floor, const char* button) {
        // Stays at zero on PC, where Interact presses E and does not use it.
        Vec2 at{};
        {
            // The inner block ends this run before another starts, since the save folder and the
            // game's singletons are shared by the whole process.
            ScriptedRun look(floor, Mobile(), "", 0);
            if (Mobile()) at = look.OnScreen(look.Find(std::string("MobileControls/") + button));
        }
        Script script(Mobile());
        // On PC this gives W down at 6 and up at 67, E at 68 and 69, and an end at frame 71. The
        // mobile script has one more line and ends at 72.
        script.Wait(5);
        script.WalkUp();
        script.Interact(at);
        script.Wait(2);
        return script;
    }
};

TEST_P(PuzzleScript, SolvesThePipePuzzle) {
    Script script = Opening(kComputers, "ComputerInteractButton");
    {
        // The pieces stand as the seed dealt them: turn each onto its angle.
        ScriptedRun look(kComputers, Mobile(), script.Text(), 1);
        look.PlayTo(script.Frame());
        ASSERT_TRUE(look.Find("ComputerPuzzle/Panel").ActiveSelf()) << "the panel did not open";
        for (GameObject* piece : look.Find("ComputerPuzzle/Panel/Box/Grid/Holder").Children()) {
            Pipes& pipe = *piece->GetComponent<Pipes>();
            for (int turns = 0; turns < 4 && !pipe.IsAtCorrectAngle(); ++turns) {
                script.Tap(look.OnScreen(*piece));
                // Turns the piece here as the tap will in the final run. The look-ahead run took
                // its text when it was built, so the new taps do not reach it. A piece at 0 that
                // belongs at 180 gets two taps.
                pipe.transform().SetLocalRotation(pipe.transform().LocalRotation() + 90);
            }
        }
    }
    // Starts again from frame 1 with the opening and all the taps in one script.
    ScriptedRun run(kComputers, Mobile(), script.Text(), 2);
    run.PlayTo(script.Frame());
    EXPECT_FALSE(SaveSystem::LocalData().completePuzzle) << "not before the last piece's wait";
    run.w.StepSeconds(run.Find("ComputerPuzzle").GetComponent<PipesController>()->delay + 0.1);
    EXPECT_TRUE(SaveSystem::LocalData().completePuzzle);
    EXPECT_FALSE(run.Find("ComputerPuzzle/Panel").ActiveSelf());
}

TEST_P(PuzzleScript, SolvesTheWirePuzzle) {
    Script script = Opening(kVault, "PowerPanelInteractButton");
    {
        ScriptedRun look(kVault, Mobile(), script.Text(), 1);
        look.PlayTo(script.Frame());
        ASSERT_TRUE(look.Find("WirePuzzle/Panel").ActiveSelf()) << "the panel did not open";
        const WireTaskController& task =
            *look.Find("WirePuzzle").GetComponent<WireTaskController>();
        // Tries every left end against every right end and writes one drag for each pair of equal
        // colour, without connecting anything in this run.
        for (const Ref<Wire>& left : task._leftWires)
            for (const Ref<Wire>& right : task._rightWires)
                if (right->CustomColor == left->CustomColor)
                    script.Drag(look.OnScreen(left->gameObject()),
                                look.OnScreen(right->gameObject()));
    }
    ScriptedRun run(kVault, Mobile(), script.Text(), 2);
    run.PlayTo(script.Frame());
    run.w.StepSeconds(run.Find("WirePuzzle").GetComponent<WireTaskController>()->delay + 0.1);
    EXPECT_TRUE(SaveSystem::LocalData().repairedPowerPanel);
    EXPECT_FALSE(run.Find("WirePuzzle/Panel").ActiveSelf());
}

// The parameter is the mobile flag: false runs as PC and true as Mobile.
INSTANTIATE_TEST_SUITE_P(Builds, PuzzleScript, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mobile" : "PC"; });

}  // namespace
}  // namespace vb::test
