/*
 * Steps behaviour trees in a test world and compares the task hooks that ran in a frame with the
 * expected ones. The trees are JSON, inline or in the data folder beside the test, and their
 * TestAct leaves write a line per hook into a log that the fixture owns and lends out through
 * gLog. Run puts a tree on a new object; Frames then steps the world and returns one joined line
 * per frame. The last test loads malformed trees and reads the refusal's message instead.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Refusal.hpp"
#include "TestWorld.hpp"
#include "platform/SceneFile.hpp"
#include "platform/behaviour/BehaviourTreeRunner.hpp"

namespace vb::test {
namespace {

std::vector<std::string>* gLog = nullptr;

// Runs for `frames` updates, then succeeds (or fails); notes each hook.
class TestAct : public BehaviourTask {
  public:
    std::string label = "?";
    int frames = 0;
    bool fails = false;

    void Describe(Fields& f) override { f("label", label)("frames", frames)("fails", fails); }
    void OnAwake() override { Note("awake"); }
    void OnStart() override {
        // The count is set here and not in OnAwake, because a repeated tree starts the same task
        // again and it must run its full `frames` once more.
        left_ = frames;
        Note("start");
    }
    TaskStatus OnUpdate() override {
        // The count is tested before it drops: with frames 1 the first update sees 1 and runs, the
        // second sees 0 and ends. A task so takes frames + 1 updates, and one with frames 0 ends
        // in its first.
        if (left_-- > 0) {
            Note("run");
            return TaskStatus::Running;
        }
        Note(fails ? "fail" : "done");
        return fails ? TaskStatus::Failure : TaskStatus::Success;
    }
    void OnStop() override { Note("stop"); }

  private:
    void Note(const std::string& what) {
        if (gLog) gLog->push_back(label + " " + what);
    }
    int left_ = 0;
};
VB_BEHAVIOUR_TASK(TestAct);

class BehaviourTrees : public ::testing::Test {
  protected:
    BehaviourTrees() { gLog = &log; }
    // The log is declared after the world and so is destroyed before it. Clearing the pointer
    // here, ahead of the members, keeps a task that stops during the world's teardown from writing
    // into a dead vector.
    ~BehaviourTrees() override { gLog = nullptr; }

    // The new object stays in the world, so a test that calls this again must destroy the earlier
    // one first, or both trees would write into the same log.
    BehaviourTreeRunner& Run(const std::string& root, bool repeat = false) {
        auto tree = std::make_shared<const BehaviourTree>(
            BehaviourTree::Parse(Json::parse("{\"root\": " + root + "}"), "inline", "inline"));
        BehaviourTreeRunner& runner = w.Make("Agent").AddComponent<BehaviourTreeRunner>();
        runner.repeat = repeat;
        runner.SetTree(tree);
        log.clear();  // the tasks' wake-up
        return runner;
    }
    // The log of each frame, joined, for `frames` frames.
    std::vector<std::string> Frames(int frames) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            // Clearing before the step leaves this frame's hooks alone in the log; a frame without
            // hooks gives an empty string, the sign of a tree that has ended or is off.
            log.clear();
            w.Step();
            std::string joined;
            for (const std::string& l : log) joined += (joined.empty() ? "" : ", ") + l;
            out.push_back(joined);
        }
        return out;
    }

    ScopedAssetOverlay assets{std::filesystem::path(__FILE__).parent_path() / "data"};
    TestWorld w;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(BehaviourTrees, CompositesRunTheirNodesAsTheirResultsSay) {
    // The frames of each case close with an empty one: with repeat off, the tree must stay
    // finished. In the first case A runs in frame one and ends in frame two, where B starts at
    // once and fails, so C is not reached.
    const struct {
        const char* what;
        const char* root;
        Lines frames;
        TaskStatus result;
    } cases[] = {
        {"a sequence goes on after a success and stops at a failure",
         R"({"sequence": [{"task": "TestAct", "label": "A", "frames": 1},
                          {"task": "TestAct", "label": "B", "fails": true},
                          {"task": "TestAct", "label": "C"}]})",
         {"A start, A run", "A done, A stop, B start, B fail, B stop", ""},
         TaskStatus::Failure},
        {"a selector goes on after a failure and stops at a success",
         R"({"selector": [{"task": "TestAct", "label": "A", "fails": true},
                          {"task": "TestAct", "label": "B"}, {"task": "TestAct", "label": "C"}]})",
         {"A start, A fail, A stop, B start, B done, B stop", ""},
         TaskStatus::Success},
        {"a repeat runs one round a frame, as many as it is told",
         R"({"repeat": {"task": "TestAct", "label": "A"}, "times": 2})",
         {"A start, A done, A stop", "A start, A done, A stop", ""},
         TaskStatus::Success},
        {"a repeat until a failure",
         R"({"repeat": {"selector": [{"task": "TestAct", "label": "A", "fails": true}]},
             "until": "Failure"})",
         {"A start, A fail, A stop", ""},
         TaskStatus::Success},
    };
    for (const auto& c : cases) {
        BehaviourTreeRunner& runner = Run(c.root);
        EXPECT_EQ(Frames(static_cast<int>(c.frames.size())), c.frames) << c.what;
        EXPECT_EQ(runner.Status(), c.result) << c.what;
        Destroy(runner.gameObject());
        w.Step();
    }
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

TEST_F(BehaviourTrees, ARandomSelectorShufflesWithTheSeededDraws) {
    const char* root =
        R"({"repeat": {"randomSelector": [{"task": "TestAct", "label": "A"},
            {"task": "TestAct", "label": "B"}, {"task": "TestAct", "label": "C"}]}})";
    // A child succeeds in its first update and so ends the selector's round, and the repeat plays
    // one round a frame. The first letter of a frame's line is therefore the child that the
    // shuffle put in front; 30 frames give 30 letters.
    const auto firsts = [&](std::uint64_t seed) {
        w.engine.random().seed(seed);
        BehaviourTreeRunner& runner = Run(root);
        std::string picks;
        for (const std::string& frame : Frames(30)) picks += frame.substr(0, 1);
        Destroy(runner.gameObject());
        w.Step();
        return picks;
    };
    const std::string run = firsts(7);
    EXPECT_EQ(run, firsts(7));
    EXPECT_NE(run, firsts(8));
    for (const char* label : {"A", "B", "C"}) EXPECT_NE(run.find(label), std::string::npos) << run;
}

TEST_F(BehaviourTrees, SwitchedOffTheRunningTaskStopsAndOnAgainTheTreeStartsOver) {
    BehaviourTreeRunner& runner = Run(R"({"sequence": [{"task": "TestAct", "label": "A"},
        {"task": "TestAct", "label": "B", "frames": 100}]})",
                                      true);
    EXPECT_EQ(Frames(2), (Lines{"A start, A done, A stop, B start, B run", "B run"}));
    EXPECT_EQ(runner.RunningTask(), "TestAct");
    // What remains in the log is what SetEnabled itself causes: B stops inside the call, without
    // waiting for a step.
    log.clear();
    runner.SetEnabled(false);
    EXPECT_EQ(log, (Lines{"B stop"}));
    EXPECT_EQ(Frames(3), (Lines{"", "", ""}));
    runner.SetEnabled(true);
    EXPECT_EQ(Frames(1), (Lines{"A start, A done, A stop, B start, B run"}));
}

TEST_F(BehaviourTrees, TasksReadTheirFieldsFromTheFileAndTheTreeRepeatsWithTheBuiltInWait) {
    GameObject& agent = w.Make("Agent");
    BehaviourTreeRunner& runner = agent.AddComponent<BehaviourTreeRunner>();
    SceneFile::ApplyFields(runner, Json::parse(R"({"tree": "Patrol"})"), "agent");
    std::string all;
    for (int i = 0; i < 20; ++i) {
        log.clear();
        w.Step();
        // The log was cleared after the tree was assigned, so the wake-up read here belongs to the
        // first step.
        if (i == 0) {
            EXPECT_EQ(log.front(), "A awake");
        }
        for (const std::string& l : log)
            if (l.ends_with("start")) all += l.substr(0, 1);
    }
    // A runs three frames, the wait three more, B one: A B, then over again.
    EXPECT_EQ(all.substr(0, 6), "ABABAB");
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

TEST_F(BehaviourTrees, ABadTreeIsRefusedNamingTheFileAndTheNode) {
    const struct {
        const char* tree;
        std::vector<std::string> mentions;
    } cases[] = {
        {"BadTask", {"BadTask.json", "node root", "unknown task \"NoSuchTask\""}},
        {"BadField", {"node root > sequence 0", "task \"TestAct\"", "unknown field \"lable\""}},
        {"BadType", {"node root > selector 1", "field \"frames\"", "expected a whole number"}},
        {"BadNode", {"node root", "needs one of \"task\""}},
        {"BadRepeat", {"node root", "\"times\" must be a whole number from 1"}},
        {"BadJson", {"BadJson.json:2:"}},
        {"Missing", {"no behaviour tree named \"Missing\""}},
    };
    for (const auto& c : cases) {
        BehaviourTreeRunner& runner = w.Make("Agent").AddComponent<BehaviourTreeRunner>();
        const std::string what = ExpectRefused<AssetError>(
            [&] { SceneFile::ApplyFields(runner, {{"tree", c.tree}}, "agent"); }, c.mentions,
            c.tree);
        // rfind from position 0 can match only at the very start, so this tests a prefix: the name
        // given to ApplyFields, then the field.
        EXPECT_EQ(what.rfind("agent: field \"tree\": ", 0), 0u) << what;
    }
}

}  // namespace
}  // namespace vb::test
