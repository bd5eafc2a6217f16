#include <gtest/gtest.h>

#include "StrictLog.hpp"
#include "TestWorld.hpp"
#include "platform/Probe.hpp"
#include "platform/Dump.hpp"
#include "platform/Log.hpp"

namespace vb::test {
namespace {

using HookLog = std::vector<std::string>;

Probe& AddProbe(GameObject& o, HookLog& log, const std::string& label) {
    // Built dormant-free: the hooks run as the component is added.
    auto probe = std::make_unique<Probe>();
    probe->log = &log;
    probe->label = label;
    return static_cast<Probe&>(o.AddComponent(std::move(probe)));
}

// A component that records where it stands in the frame.
class PhaseMarker : public Component {
public:
    HookLog* log = nullptr;
    void OnStart() override { StartSequence(Marks()); }
    void OnFrame() override { log->push_back("frame"); }
    void OnAfterFrame() override { log->push_back("after"); }
    void OnPhysicsStep() override { log->push_back("physics"); }

private:
    Sequence Marks() {
        while (true) {
            co_await Wait::NextFrame();
            log->push_back("sequence");
        }
    }
};

TEST(Lifecycle, HooksOfANewComponentAndTheFirstFrames) {
    HookLog log;  // outlives the world, whose tear-down still notes hooks
    TestWorld w;
    GameObject& o = w.Make("A");
    AddProbe(o, log, "a");
    EXPECT_EQ(log, (HookLog{"a.OnCreate", "a.OnActivated"}));
    log.clear();
    w.Step();
    // One physics step fits in a 1/60 s frame at the 0.02 s step only after
    // the time accumulates, so the first frame has none.
    EXPECT_EQ(log, (HookLog{"a.OnStart", "a.OnFrame", "a.OnAfterFrame"}));
}

TEST(Lifecycle, FrameOrderIsPhysicsStartFrameSequencesAfterFrame) {
    HookLog log;  // outlives the world, whose tear-down still notes hooks
    TestWorld w;
    GameObject& o = w.Make("A");
    auto& m = o.AddComponent<PhaseMarker>();
    m.log = &log;
    w.Step(3);  // 0.05 s: two physics steps have accumulated by frame 3
    HookLog expected = {"frame", "after",                      // frame 1 (started, sequence waits)
                    "physics", "frame", "sequence", "after",  // frame 2
                    "physics", "frame", "sequence", "after"};  // frame 3
    EXPECT_EQ(log, expected);
}

TEST(Lifecycle, OnFrameRunsInCreationOrderAcrossObjects) {
    HookLog log;  // outlives the world, whose tear-down still notes hooks
    TestWorld w;
    GameObject& parent = w.Make("P");
    GameObject& late = w.Make("Late");
    AddProbe(late, log, "late");
    AddProbe(parent, log, "parent");
    w.Step();
    log.clear();
    w.Step();
    EXPECT_EQ(log, (HookLog{"late.OnFrame", "parent.OnFrame", "late.OnAfterFrame",
                        "parent.OnAfterFrame"}));
}

TEST(Lifecycle, InactiveObjectIsCreatedOnFirstActivationAndStartsOnce) {
    HookLog log;  // outlives the world, whose tear-down still notes hooks
    TestWorld w;
    GameObject& o = w.Make("A");
    o.SetActive(false);
    Probe& p = AddProbe(o, log, "a");
    EXPECT_TRUE(log.empty());
    w.Step();
    EXPECT_EQ(p.frames, 0);
    o.SetActive(true);
    EXPECT_EQ(log, (HookLog{"a.OnCreate", "a.OnActivated"}));
    o.SetActive(false);
    o.SetActive(true);
    w.Step(2);
    const auto count = [&](const std::string& s) { return std::count(log.begin(), log.end(), s); };
    EXPECT_EQ(count("a.OnCreate"), 1);
    EXPECT_EQ(count("a.OnStart"), 1);
    EXPECT_EQ(count("a.OnActivated"), 2);
    EXPECT_EQ(count("a.OnDeactivated"), 1);
    EXPECT_EQ(p.frames, 2);
}

TEST(Lifecycle, ParentDeactivationReachesChildrenAndDisabledComponentsDoNotRun) {
    HookLog log;  // outlives the world, whose tear-down still notes hooks
    TestWorld w;
    GameObject& parent = w.Make("P");
    GameObject& child = w.Make("C", &parent);
    Probe& cp = AddProbe(child, log, "c");
    Probe& pp = AddProbe(parent, log, "p");
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    w.Step();
    EXPECT_EQ(cp.frames, 0);
    parent.SetActive(true);
    pp.SetEnabled(false);
    w.Step();
    EXPECT_EQ(cp.frames, 1);
    EXPECT_EQ(pp.frames, 0);
    EXPECT_FALSE(pp.IsActiveAndEnabled());
}

TEST(Lifecycle, DestroyIsDeferredAndReferencesEmptyAfterwards) {
    HookLog log;  // outlives the world, whose tear-down still notes hooks
    TestWorld w;
    GameObject& o = w.Make("A");
    GameObject& child = w.Make("Child", &o);
    Probe& p = AddProbe(child, log, "c");
    Ref<GameObject> ref = &o;
    Ref<Probe> probeRef = &p;
    w.Step();
    log.clear();

    Destroy(o);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    EXPECT_TRUE(o.IsDestroyPending());
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_THROW(ref->Name(), MissingReference);
    // It ran its frame, then went at the end of it.
    EXPECT_EQ(log, (HookLog{"c.OnFrame", "c.OnAfterFrame", "c.OnDeactivated", "c.OnDestroyed"}));
    EXPECT_EQ(FindObjectNamed("Child"), nullptr);
}

TEST(Lifecycle, RemovingOneComponentKeepsTheObject) {
    HookLog log;  // outlives the world, whose tear-down still notes hooks
    TestWorld w;
    GameObject& o = w.Make("A");
    Probe& p = AddProbe(o, log, "a");
    Ref<Probe> ref = &p;
    Destroy(p);
    EXPECT_EQ(o.GetComponent<Probe>(), &p);  // until the end of the frame
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(o.Components().size(), 0u);
    EXPECT_EQ(FindObjectNamed("A"), &o);
}

TEST(Lifecycle, DelayedDestroyWaitsInGameTime) {
    TestWorld w;
    GameObject& o = w.Make("A");
    Ref<GameObject> ref = &o;
    Destroy(o, 0.5f);
    Time::SetTimeScale(0.0f);
    w.StepSeconds(1.0);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1.0f);
    w.StepSeconds(0.45);
    EXPECT_TRUE(ref);
    w.StepSeconds(0.1);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, FindByTagAndTypeSeeOnlyActiveObjects) {
    HookLog log;  // outlives the world, whose tear-down still notes hooks
    TestWorld w;
    GameObject& a = w.Make("A");
    a.SetTag("Player");
    AddProbe(a, log, "a");
    GameObject& b = w.Make("B");
    b.SetTag("Player");
    AddProbe(b, log, "b");
    EXPECT_EQ(FindWithTag("Player"), &a);
    EXPECT_EQ(FindGameObjectsWithTag("Player").size(), 2u);
    a.SetActive(false);
    EXPECT_EQ(FindWithTag("Player"), &b);
    EXPECT_EQ(FindObjectOfType<Probe>(), b.GetComponent<Probe>());
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
    b.SetActive(false);
    EXPECT_EQ(FindWithTag("Player"), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
}

// The engine calls only the frame hooks a class overrides; how the class
// overrides them must not matter.
class PrivateHooks : public Component {
public:
    int frames = 0, afters = 0, steps = 0;

private:
    void OnFrame() override { ++frames; }
    void OnAfterFrame() override { ++afters; }
    void OnPhysicsStep() override { ++steps; }
};
class InheritedHooks : public PrivateHooks {};
class HandedOverHooks : public PrivateHooks {};  // only ever added as a plain Component
class StartOnly : public Component {
public:
    int starts = 0;
    void OnStart() override { ++starts; }
};
static_assert(Component::FrameHooksOf<StartOnly>() == 0);
static_assert(Component::FrameHooksOf<InheritedHooks>() == kAllFrameHooks);

TEST(Lifecycle, FrameHooksRunHoweverTheClassOverridesThem) {
    TestWorld w;
    auto& own = w.Make("Own").AddComponent<PrivateHooks>();
    auto& inherited = w.Make("Inherited").AddComponent<InheritedHooks>();
    auto& handed = static_cast<PrivateHooks&>(
        w.Make("Handed").AddComponent(std::make_unique<HandedOverHooks>()));
    auto& starter = w.Make("Start").AddComponent<StartOnly>();
    w.Step(3);  // two physics steps by frame 3
    for (const PrivateHooks* c : {&own, static_cast<PrivateHooks*>(&inherited), &handed}) {
        EXPECT_EQ(c->frames, 3);
        EXPECT_EQ(c->afters, 3);
        EXPECT_EQ(c->steps, 2);
    }
    EXPECT_EQ(starter.starts, 1);
}

// The lookups by type read an index made at the first ask: it must follow
// what happens to the components afterwards.
TEST(Lifecycle, LookupsByTypeFollowAddsDestroysAndSwitches) {
    HookLog log;  // outlives the world, whose tear-down still notes hooks
    TestWorld w;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 600; ++i) {
        objects.push_back(&w.Make("o"));
        AddProbe(*objects.back(), log, "p");
    }
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 600u);
    for (int i = 0; i < 500; ++i) Destroy(*objects[i]);
    w.Step();  // so many gone that the engine tidies its lists
    GameObject& late = w.Make("late");
    Probe& lateProbe = AddProbe(late, log, "late");
    const std::vector<Probe*> found = FindObjectsOfType<Probe>();
    ASSERT_EQ(found.size(), 101u);
    EXPECT_EQ(found.front(), objects[500]->GetComponent<Probe>());
    EXPECT_EQ(found.back(), &lateProbe);
    lateProbe.SetEnabled(false);  // still found, no longer live
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 101u);
    EXPECT_EQ(w.engine.LiveComponents<Probe>().size(), 100u);
    objects[500]->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), objects[501]->GetComponent<Probe>());
    SurviveSceneChange(late);  // the survivors come first
    EXPECT_EQ(FindObjectOfType<Probe>(), &lateProbe);
    w.Step();
    EXPECT_EQ(objects[501]->GetComponent<Probe>()->frames, 2);
}

TEST(Lifecycle, AThrowingComponentIsReportedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    HookLog log;  // outlives the world, whose tear-down still notes hooks
    TestWorld w;
    const test::ExpectLoggedError boom("boom");
    w.Make("T").AddComponent<Thrower>();
    Probe& p = AddProbe(w.Make("P"), log, "p");
    w.Step(2);
    EXPECT_EQ(p.frames, 2);
    EXPECT_EQ(w.engine.ErrorCount(), 2);
    EXPECT_EQ(boom.Count(), 2);
}

TEST(Transform, WorldPlacementFollowsTheParent) {
    TestWorld w;
    GameObject& parent = w.Make("P");
    GameObject& child = w.Make("C", &parent);
    parent.transform().SetPosition({10, 0});
    parent.transform().SetRotation(90);
    child.transform().SetLocalPosition({1, 0});
    const Vec2 p = child.transform().Position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    EXPECT_NEAR(child.transform().Rotation(), 90, 1e-5);

    child.transform().SetPosition({12, 3});
    EXPECT_NEAR(child.transform().Position().x, 12, 1e-4);
    EXPECT_NEAR(child.transform().Position().y, 3, 1e-4);

    // Re-parenting keeps the world placement by default.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.transform().Position().x, 12, 1e-4);
    EXPECT_NEAR(child.transform().LocalPosition().y, 3, 1e-4);
    EXPECT_EQ(parent.Children().size(), 0u);
}

// Two engines in one process (a test's worlds, a tool) keep what they count and what the
// layers above keep apart: one's objects moving is no news to the other.
TEST(Lifecycle, EachEngineKeepsItsOwnCountsAndState) {
    struct Kept {
        int value = 0;
    };
    TestWorld first;
    GameObject& mine = first.Make("Mine");
    first.engine.Kept<Kept>().value = 7;
    const std::uint64_t edits = first.engine.PlaceEdits();
    {
        TestWorld second;
        second.Make("Theirs").transform().SetPosition({1, 0});
        EXPECT_GT(second.engine.PlaceEdits(), 0u);
        EXPECT_EQ(second.engine.Kept<Kept>().value, 0);
    }
    EXPECT_EQ(first.engine.PlaceEdits(), edits);
    EXPECT_EQ(first.engine.Kept<Kept>().value, 7);
    mine.transform().SetPosition({1, 0});
    EXPECT_EQ(first.engine.PlaceEdits(), edits + 1);
}

}  // namespace
}  // namespace vb::test
