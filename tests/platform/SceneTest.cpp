/*
 * Checks how scenes and templates are built from JSON: when a load takes effect, what outlives it,
 * how names and paths become references, how an overlay scene alters its base, and how broken
 * files are refused. The fixture sets the asset root to the test data and gives each test its own
 * world. Tests that edit or break files write them to a folder of their own and lay it over that
 * root, so later loads and copies read from there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "Refusal.hpp"
#include "TestWorld.hpp"
#include "platform/Dump.hpp"
#include "platform/Linker.hpp"
#include "platform/SceneFile.hpp"

namespace vb::test {
namespace {

class Scenes : public ::testing::Test {
  protected:
    // Declared before the world, so it is in place while the world is built and is destroyed after
    // it.
    ScopedAssetRoot root{std::filesystem::path(VB_TEST_DATA) / "core"};
    TestWorld w;
};

TEST_F(Scenes, LoadTakesEffectAtTheEndOfTheFrameAndSurvivorsStay) {
    w.engine.LoadSceneNow("First");
    EXPECT_EQ(vb::Scenes::ActiveName(), "First");
    EXPECT_EQ(vb::Scenes::ActiveBuildIndex(), 0);
    GameObject* keeper = FindObjectNamed("Keeper");
    ASSERT_NE(keeper, nullptr);
    SurviveSceneChange(*keeper);
    // A Ref turns false once its object is destroyed, so it can still be asked after the scene has
    // gone. The plain pointer to the keeper stays usable because that object survives.
    Ref<GameObject> hero = FindWithTag("Player");
    ASSERT_TRUE(hero);

    vb::Scenes::Load("Second");
    EXPECT_EQ(vb::Scenes::ActiveName(), "First");  // the old scene is still the active one
    EXPECT_TRUE(hero);
    w.Step();
    EXPECT_EQ(vb::Scenes::ActiveName(), "Second");
    EXPECT_EQ(vb::Scenes::ActiveBuildIndex(), 1);
    EXPECT_FALSE(hero);
    EXPECT_EQ(FindObjectNamed("Keeper"), keeper);
    EXPECT_NE(FindObjectNamed("Other"), nullptr);
    w.Step();
    // One step ran in each scene, so a count above 1 shows that the keeper went on getting its
    // frames after the change.
    EXPECT_GT(keeper->GetComponent<Probe>()->frames, 1);
}

TEST_F(Scenes, ReferencesReachTheObjectsThatSurviveSceneChangesAfterTheScenesOwn) {
    // Makes a root with a child "Service" that carries the probe. Marking the root is enough for
    // the child to survive with it.
    const auto tree = [&](const char* name, const char* label) -> Probe& {
        GameObject& root = w.Make(name);
        Probe& p = w.Make("Service", &root).AddComponent<Probe>();
        p.label = label;
        SurviveSceneChange(root);
        return p;
    };
    Probe& service = tree("Manager", "kept");
    tree("Own", "kept too");
    w.engine.LoadSceneNow("Survivors");
    const auto* byName = FindObjectNamed("ByName")->GetComponent<Linker>();
    EXPECT_EQ(byName->probe.Get(), &service) << "by its name under a surviving root";
    EXPECT_EQ(byName->target.Get(), &service.gameObject()) << "by its whole path";
    // This reference ends at the scene's own object and not at a kept one, since survivors are
    // searched last.
    EXPECT_EQ(FindObjectNamed("SceneFirst")->GetComponent<Linker>()->probe->label, "scene's own");
    EXPECT_EQ(DumpObject(*FindObjectNamed("ByName"))["components"][0]["fields"]["probe"],
              "Manager/Service")
        << "the dump names the kept object by its path";

    // Made at run time, a template reaches them through the scene's '/'.
    GameObject& user = Instantiate(TemplateRef{"ServiceUser"}, {0, 0});
    EXPECT_EQ(user.GetComponent<Linker>()->probe.Get(), &service);
    EXPECT_EQ(user.GetComponent<Linker>()->target->Name(), "Manager");
    ExpectRefused<SceneError>(
        [&] {
            SceneFile::ApplyFields(*user.GetComponent<Linker>(), Json{{"probe", "NoSuchService"}},
                                   "ServiceUser");
        },
        {"no object at \"NoSuchService\""}, "a path to nothing");
}

TEST_F(Scenes, ReloadBuildsFreshObjectsByBuildIndex) {
    w.engine.LoadSceneNow("Second");
    // The reloaded scene has an object of the same name, so a search cannot tell old from new. The
    // Ref turning false can.
    Ref<GameObject> before = FindObjectNamed("Other");
    vb::Scenes::Reload();
    w.Step();
    EXPECT_EQ(vb::Scenes::ActiveName(), "Second");
    EXPECT_FALSE(before);
    EXPECT_NE(FindObjectNamed("Other"), nullptr);
    // Indexes count from 0, with First at 0 and Second at 1. One outside the list throws at the
    // call itself, without waiting for the end of the frame.
    w.engine.LoadScene(3);
    w.Step();
    EXPECT_EQ(vb::Scenes::ActiveName(), "WithTemplate");
    EXPECT_THROW(w.engine.LoadScene(99), std::out_of_range);
}

TEST_F(Scenes, FieldsAndReferencesAreReadAndDumped) {
    w.engine.LoadSceneNow("First");
    auto* links = FindObjectNamed("Links")->GetComponent<Linker>();
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->target->Path(), "Hero/Gun");
    EXPECT_EQ(links->probe->label, "hero");
    EXPECT_EQ(links->spawn.name, "Crate");
    EXPECT_EQ(links->offset, Vec2(3, 4));
    EXPECT_NEAR(links->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(links->counts, (std::vector<int>{1, 2, 3}));
    std::vector<std::string> log;
    links->probe->log = &log;
    EXPECT_TRUE(links->onPress.Invoke());
    EXPECT_EQ(log, (std::vector<std::string>{"hero.Ping"}));
    // The log is a local of this test, while the probe lives until the fixture's world is
    // destroyed. Left attached, its later hooks, OnDestroyed among them, would write to a vector
    // that is gone.
    links->probe->log = nullptr;

    const Json dump = DumpObject(*FindObjectNamed("Links"));
    const Json& fields = dump["components"][0]["fields"];
    EXPECT_EQ(fields["target"], "Hero/Gun");
    EXPECT_EQ(fields["probe"], "Hero");
    EXPECT_EQ(fields["counts"], Json::array({1, 2, 3}));
    const Vec2 gun = FindObjectNamed("Gun")->transform().Position();
    EXPECT_EQ(gun, Vec2(1.5f, 2));
}

TEST_F(Scenes, OverlayRemovesOverridesAndAddsToItsBase) {
    w.engine.LoadSceneNow("Level_PC");
    Scene& s = w.engine.ActiveScene();
    // The three kinds of change are checked in turn: the joystick is removed, the balloon is
    // overridden to be inactive, and the keyboard hint is added.
    EXPECT_EQ(s.FindPath("Canvas/Joystick"), nullptr);
    GameObject* balloon = s.FindPath("Canvas/Balloon");
    ASSERT_NE(balloon, nullptr);
    EXPECT_FALSE(balloon->ActiveSelf());
    EXPECT_EQ(balloon->Tag(), "Balloon");
    EXPECT_NE(s.FindPath("KeyboardHint"), nullptr);
    ASSERT_NE(s.Tiles(), nullptr);
    EXPECT_EQ(s.Tiles()->Width(), 4);
    EXPECT_TRUE(s.Tiles()->IsWall(0, 0));
    EXPECT_TRUE(s.Tiles()->IsWalkable(1, 1));
    EXPECT_EQ(s.Tiles()->CellCenter(1, 1), Vec2(-1, 1));
}

TEST_F(Scenes, AnOverlayMayRemoveATemplateWhoseReferencesWereStillWaiting) {
    w.engine.LoadSceneNow("WithTemplate_PC");
    // Removing CrateA must also drop its unresolved references, or the load would trip over them.
    // Those of CrateB still have to be resolved.
    EXPECT_EQ(w.engine.ActiveScene().FindPath("CrateA"), nullptr);
    ASSERT_NE(w.engine.ActiveScene().FindPath("CrateB"), nullptr);
    auto* link = w.engine.ActiveScene().FindPath("CrateB")->GetComponent<Linker>();
    EXPECT_EQ(link->target->Name(), "Lid");
}

TEST_F(Scenes, TemplatesBuildTheirTreeWithReferencesFromTheirRoot) {
    w.engine.LoadSceneNow("WithTemplate");
    GameObject* a = FindObjectNamed("CrateA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Tag(), "PushAble");
    EXPECT_EQ(a->GetComponent<Probe>()->label, "crate-a");
    EXPECT_EQ(a->Find("Lid")->GetComponent<Probe>()->label, "lid-a");
    auto* link = a->GetComponent<Linker>();
    // References in a template are looked up from the copy's own root. Each crate has a child
    // called Lid, and the link must reach the one beneath it, here and in the copy made below.
    EXPECT_EQ(link->target.Get(), a->Find("Lid"));
    EXPECT_EQ(link->probe.Get(), a->GetComponent<Probe>());
    EXPECT_FALSE(w.engine.ActiveScene().FindPath("CrateB")->ActiveSelf());

    GameObject& copy = Instantiate(TemplateRef{"Crate"}, {7, 8}, 45);
    EXPECT_EQ(copy.transform().Position(), Vec2(7, 8));
    EXPECT_EQ(copy.GetComponent<Linker>()->target.Get(), copy.Find("Lid"));
    EXPECT_TRUE(copy.GetComponent<Probe>()->IsActiveAndEnabled());
    EXPECT_THROW(Instantiate(TemplateRef{"Missing"}, {0, 0}), SceneError);
}

// During play a copy reads no file: a template edited, or gone, after its
// first copy still gives the copies it gave; the next scene load takes the edit.
TEST_F(Scenes, TemplatesArePreparedOnceAndTakeTheirEditsAtTheNextSceneLoad) {
    const std::filesystem::path folder = TestFolder("templates");
    std::filesystem::create_directories(folder / "templates");
    const std::filesystem::path file = folder / "templates" / "Box.json";
    // The file's time is set by hand, so that the writes differ however fast the test runs or
    // however coarse the clock is: ages of 100, 50 and 10 seconds make each write newer than the
    // last. It is set after the stream has closed, because writing would change the time again.
    const auto write = [&](const std::string& label, int ageSeconds) {
        std::ofstream(file) << R"({"name": "Box", "components": [{"type": "Probe", "label": ")"
                            << label << R"("}, {"type": "Linker", "target": "Lid"}],
                               "children": [{"name": "Lid"}]})";
        std::filesystem::last_write_time(
            file, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    };
    ScopedAssetOverlay overlay(folder);
    w.engine.LoadSceneNow("Second");
    write("first", 100);
    // Box.json was written after the scene had loaded, so this first copy is the one that reads
    // it.
    GameObject& one = Instantiate(TemplateRef{"Box"}, {0, 0});
    write("edited", 50);
    GameObject& two = Instantiate(TemplateRef{"Box"}, {1, 0});
    std::filesystem::remove(file);
    GameObject& three = Instantiate(TemplateRef{"Box"}, {2, 0});
    for (GameObject* copy : {&one, &two, &three}) {
        EXPECT_EQ(copy->GetComponent<Probe>()->label, "first");
        // Each copy's references reach its own objects.
        EXPECT_EQ(copy->GetComponent<Linker>()->target.Get(), copy->Find("Lid"));
    }
    write("edited", 10);
    w.engine.LoadSceneNow("Second");
    EXPECT_EQ(Instantiate(TemplateRef{"Box"}, {0, 0}).GetComponent<Probe>()->label, "edited");
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

// A template that builds, naming one that does not (a round its gun fires), breaks every
// scene that names it, each time one is loaded: not only the first, before the good one
// was kept ready.
TEST_F(Scenes, ABrokenTemplateNamedByAGoodOneIsFoundAtEveryLoad) {
    const std::filesystem::path folder = TestFolder("nested-templates");
    std::filesystem::create_directories(folder / "templates");
    std::filesystem::create_directories(folder / "scenes");
    // The fault lies several steps from the scene: the holder in Armed names Gun, Gun names Round,
    // and Round is built on a template that does not exist. Gun by itself has nothing wrong.
    std::ofstream(folder / "templates" / "Gun.json")
        << R"({"name": "Gun", "components": [{"type": "Linker", "spawn": "Round"}]})";
    std::ofstream(folder / "templates" / "Round.json") << R"({"name": "Round", "template": "Missing"})";
    std::ofstream(folder / "scenes" / "Armed.json")
        << R"({"objects": [{"name": "Holder", "components": [{"type": "Linker", "spawn": "Gun"}]}]})";
    ScopedAssetOverlay overlay(folder);
    w.engine.LoadSceneNow("Second");
    for (int load = 1; load <= 2; ++load) {
        ExpectRefused<SceneError>([&] { w.engine.LoadSceneNow("Armed"); },
                                  {"Round.json", "no template named \"Missing\""},
                                  "load " + std::to_string(load));
        EXPECT_EQ(vb::Scenes::ActiveName(), "Second");
    }
}

// The file is a scene's name under bad/ without its extension, and the mentions are pieces of text
// that the message must contain.
struct BadScene {
    const char* file;
    std::vector<std::string> mentions;
};

TEST_F(Scenes, BrokenFilesAreRefusedWithAMessageNamingThePlace) {
    const std::vector<BadScene> cases = {
        {"bad_json", {"bad_json.json:3:", "not valid JSON"}},
        {"unknown_component",
         {"unknown_component.json", "\"Hero\"", "unknown component \"NoSuchThing\""}},
        {"unknown_field", {"\"Hero\"", "component \"Probe\"", "unknown field \"lable\""}},
        {"wrong_type", {"\"Hero\"", "field \"frames\"", "expected a whole number"}},
        {"dangling_reference", {"field \"target\"", "no object at \"Nowhere/Else\""}},
        {"wrong_component", {"field \"probe\"", "\"Plain\" has no such component"}},
        {"unknown_key", {"\"Hero\"", "unknown key \"colour\""}},
        {"missing_template", {"no template named \"Missing\""}},
        {"template_loop", {"templates nest too deeply"}},
        {"unknown_operation", {"field \"onPress\"", "no operation \"Nope\""}},
    };
    for (const BadScene& c : cases) {
        // Loaded again for every case, so the checks after the refusal see the state that this
        // case left and not an earlier one's.
        w.engine.LoadSceneNow("Second");
        ExpectRefused<SceneError>([&] { w.engine.LoadSceneNow(std::string("bad/") + c.file); },
                                  c.mentions, c.file);
        // A refused scene leaves the running one alone.
        EXPECT_EQ(vb::Scenes::ActiveName(), "Second") << c.file;
        EXPECT_NE(FindObjectNamed("Other"), nullptr) << c.file;
    }
    EXPECT_THROW(w.engine.LoadSceneNow("NoSuchScene"), SceneError);
}

}  // namespace
}  // namespace vb::test
