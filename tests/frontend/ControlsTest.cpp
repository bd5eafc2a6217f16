// The controls page: rebinding a key through the settings panel, the
// controls file beside the save, and every reader of the player's keys
// following the bindings, in-process and across a restart of the game.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "PadHands.hpp"
#include "ServicesWorld.hpp"
#include "frontend/ControlsPage.hpp"
#include "platform/InputBindings.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "player/PlayerController.hpp"
#include "player/PlayerWeapon.hpp"
#include "services/Controls.hpp"
#include "session/GameController.hpp"

namespace vb::test {
namespace {

// Reads the bytes unchanged, so two results can be compared exactly. A file that cannot be opened
// gives an empty string rather than an error, which is why callers that depend on the content
// check for it.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts each test one step into a PC level and drives the page through its real buttons and keys,
// so a rebind passes through the panel, the bindings and the file together.
class ControlsInALevel : public ::testing::Test {
  protected:
    void SetUp() override {
        world.w.engine.LoadSceneNow("BankEntry_PC");
        world.w.Step();
    }
    GameObject& Find(const std::string& path) {
        GameObject* o = world.w.engine.ActiveScene().FindPath(path);
        // Throwing names the wrong path and ends the test, where a null would crash in the caller.
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    void Click(const std::string& path) {
        Find(path).GetComponent<Button>()->Press();
        world.w.StepSeconds(0.5);  // the menu buttons' wait
    }
    // The press and the release each get a step of their own, so the game sees the key go down and
    // then up, and the next tap counts as a new press.
    void Tap(Key key) {
        world.w.Press(key);
        world.w.Step();
        world.w.Release(key);
        world.w.Step();
    }
    // Opens the controls page the way a player does: pause, settings, controls.
    void OpenPage() {
        Tap(Key::Escape);
        Click("Canvas/PausePanel/Box/Settings");
        Click("Canvas/SettingsPanel/Box/Controls");
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(Find(kPage).ActiveInHierarchy());
    }
    // Rebinds a slot of an action through its button on the page.
    void Rebind(const std::string& action, int slot, Key key) {
        // Slot 0 of MoveRight, for example, gives .../Box/MoveRight/Key0. Slots 0 and 1 hold keys,
        // and Key2 is the controller's button.
        const std::string button = kPage + "/Box/" + action + "/Key" + std::to_string(slot);
        Click(button);
        // The prompt shows that the page is waiting, so the next tap is taken as the new binding
        // instead of acting in the game.
        EXPECT_EQ(Label(button), "Press a key…");
        Tap(key);
        EXPECT_EQ(Label(button), std::string(KeyName(key)));
    }
    std::string Label(const std::string& button) {
        return Find(button + "/Label").GetComponent<Text>()->text;
    }
    InputBindings& Bindings() { return world.w.engine.GetSystem<InputBindings>(); }
    PlayerController& Player() { return *FindWithTag("Player")->GetComponent<PlayerController>(); }

    const std::string kPage = "Canvas/SettingsPanel/ControlsPage";
    ServicesWorld world{"controls"};
};

TEST_F(ControlsInALevel, ARebindIsWrittenBesideTheSaveWhichStaysAsItWas) {
    const std::string saveBefore = ReadText(SaveSystem::SavePath());
    // Guards the comparison further down: two missing saves would both read as empty and look
    // equal.
    ASSERT_FALSE(saveBefore.empty());
    OpenPage();
    Rebind("MoveRight", 0, Key::L);
    EXPECT_EQ(Label(kPage + "/Box/MoveRight/Key1"), "Right");

    const Json file = Json::parse(ReadText(Controls::FilePath()));
    EXPECT_EQ(Controls::FilePath().parent_path(), SaveSystem::SavePath().parent_path());
    // The file stores the key's identifier, RightArrow, while the button shows the shorter label
    // Right. Slot 1 is written unchanged although only slot 0 was rebound.
    EXPECT_EQ(file["bindings"]["MoveRight"], Json::array({"L", "RightArrow"}));
    EXPECT_EQ(ReadText(SaveSystem::SavePath()), saveBefore);

    // Escape leaves the page first, then the pause panel as before.
    Tap(Key::Escape);
    EXPECT_FALSE(Find(kPage).ActiveSelf());
    EXPECT_TRUE(Find("Canvas/SettingsPanel").ActiveSelf());
    Tap(Key::Escape);
    EXPECT_FALSE(Find("Canvas/PausePanel").ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    // The bindings come back when the game starts again on the same folder.
    const std::filesystem::path folder = SaveSystem::SavePath().parent_path();
    TestWorld restarted;
    // The second world has its own bindings, still at their defaults, so the L found below can
    // only have come from the file in this folder.
    SaveSystem::SetSaveFolder(folder);
    Controls::Load();
    EXPECT_EQ(restarted.engine.GetSystem<InputBindings>().Keys("MoveRight"),
              (std::vector<Key>{Key::L, Key::RightArrow}));
}

TEST_F(ControlsInALevel, EveryReaderOfThePlayersKeysFollowsTheRebinds) {
    OpenPage();
    Rebind("Crouch", 0, Key::C);
    Rebind("Fire", 0, Key::F);
    Rebind("Dash", 0, Key::Q);
    Rebind("Pause", 0, Key::P);
    Tap(Key::Escape);  // the page closes; Escape no longer pauses
    Tap(Key::Escape);
    // With Pause still on Escape, the second tap would have closed this panel. It stays up until P
    // is tapped.
    ASSERT_TRUE(Find("Canvas/PausePanel").ActiveSelf());
    Tap(Key::P);
    ASSERT_FALSE(Find("Canvas/PausePanel").ActiveSelf());
    ASSERT_EQ(Time::TimeScale(), 1.0f);

    InputState& in = world.w.input();
    // Each action is tried with its old key first, which must do nothing, and then with the new
    // one. The old key is released in between so that it cannot account for the result.
    in.SetKey(Key::LeftShift, true);
    world.w.Step();
    EXPECT_FALSE(Player().IsCrouching());
    in.SetKey(Key::LeftShift, false);
    in.SetKey(Key::C, true);
    world.w.Step();
    EXPECT_TRUE(Player().IsCrouching());
    in.SetKey(Key::C, false);

    PlayerWeapon& gun = *FindObjectOfType<PlayerWeapon>();
    // Shots are detected by the drop in munition, so the count is taken before either key is held.
    const int rounds = gun.munition;
    in.SetKey(Key::Mouse0, true);
    world.w.StepSeconds(0.5);
    EXPECT_EQ(gun.munition, rounds);
    in.SetKey(Key::Mouse0, false);
    in.SetKey(Key::F, true);
    world.w.StepSeconds(0.5);
    EXPECT_LT(gun.munition, rounds);
    in.SetKey(Key::F, false);

    // MoveRight was not rebound, so D still walks the player and gives the dash a direction.
    in.SetKey(Key::D, true);
    world.w.Press(Key::Mouse1);
    world.w.Step();
    // Still being able to dash shows that the old button did not spend it; after Q the dash is
    // used up and under way.
    EXPECT_TRUE(Player().CanDash());
    world.w.Release(Key::Mouse1);
    world.w.Press(Key::Q);
    world.w.Step();
    EXPECT_FALSE(Player().CanDash());
    EXPECT_TRUE(Player().isDashing);
}

TEST_F(ControlsInALevel, ResetPutsBackEveryKeyAndAFileThatCannotBeReadIsKeptAside) {
    OpenPage();
    Rebind("Interact", 0, Key::G);
    Click(kPage + "/Box/Reset");
    EXPECT_TRUE(Bindings().AreDefaults());
    EXPECT_EQ(Label(kPage + "/Box/Interact/Key0"), "E");
    // An empty slot is written as None, so the array keeps both of its places.
    EXPECT_EQ(Json::parse(ReadText(Controls::FilePath()))["bindings"]["Interact"],
              Json::array({"E", "None"}));

    std::vector<std::string> warnings;
    const Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    // The temporary stream closes at the end of the statement, so the cut-off text is on disk
    // before Load reads it.
    std::ofstream(Controls::FilePath()) << "{\"bindings\": [";
    // Bind alone does not write the file, so the broken text survives. It also moves the key off
    // its default E, which lets the check below tell "left alone" from "reset".
    Bindings().Bind("Interact", 0, Key::G);
    Controls::Load();
    // Restored before the assertions, because a failed ASSERT would leave the test with the sink
    // still pointing at a local vector.
    Log::SetSink(previous);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot be read"), std::string::npos) << warnings[0];
    EXPECT_EQ(Bindings().Keys("Interact")[0], Key::G);  // nothing read, nothing changed
    EXPECT_FALSE(std::filesystem::exists(Controls::FilePath()));
    std::filesystem::path kept = Controls::FilePath();
    // Appends to the file name itself; the path's / operator would make a folder level instead.
    kept += ".corrupt";
    EXPECT_EQ(ReadText(kept), "{\"bindings\": [");
}

TEST_F(ControlsInALevel, APadWorksThePageAndTheButtonItBindsIsTheOneThatActs) {
    PadHands pad{world.w};
    pad.Tap(PadButton::Start);
    ASSERT_TRUE(pad.Press(Find("Canvas/PausePanel/Box/Settings")));
    world.w.StepSeconds(0.5);
    ASSERT_TRUE(pad.Press(Find("Canvas/SettingsPanel/Box/Controls")));
    ASSERT_TRUE(Find(kPage).ActiveInHierarchy());

    const std::string fire = kPage + "/Box/Fire/Key2";
    EXPECT_EQ(Label(fire), "RT");
    ASSERT_TRUE(pad.Press(Find(fire)));
    EXPECT_EQ(Label(fire), "Press…");
    pad.Tap(PadButton::Y);
    EXPECT_EQ(Label(fire), "Y");
    // Controller buttons are values of the same Key type as keyboard keys, but each action has a
    // single one, kept apart from its two key slots and saved under "pad".
    EXPECT_EQ(Bindings().Pad("Fire"), Key::PadY);
    EXPECT_EQ(Json::parse(ReadText(Controls::FilePath()))["pad"]["Fire"], "PadY");

    pad.Tap(PadButton::B);  // the page's way back
    EXPECT_FALSE(Find(kPage).ActiveSelf());
    pad.Tap(PadButton::Start);
    // Both panels must be closed and time running again before the firing checks mean anything.
    ASSERT_EQ(Time::TimeScale(), 1.0f);

    PlayerWeapon& gun = *FindObjectOfType<PlayerWeapon>();
    const int rounds = gun.munition;
    pad.Tilt(PadAxis::RightTrigger, 1.0f);
    world.w.StepSeconds(0.5);
    EXPECT_EQ(gun.munition, rounds) << "the trigger no longer fires";
    // The trigger goes back to rest first, so a shot fired below can only come from Y.
    pad.Tilt(PadAxis::RightTrigger, 0.0f);
    pad.Hold(PadButton::Y);
    world.w.StepSeconds(0.5);
    EXPECT_LT(gun.munition, rounds);
    pad.Release(PadButton::Y);
    pad.Tilt(PadAxis::LeftX, 1.0f);  // a dash goes the way the player walks
    pad.Hold(PadButton::LeftShoulder);  // Dash keeps its shoulder
    EXPECT_TRUE(Player().isDashing);
}

TEST(ControlsFile, AFileFromBeforeTheControllerCouldBeReboundKeepsItsButtonsOutOfTheBox) {
    ServicesWorld world{"controls-old-file"};
    std::vector<std::string> warnings;
    const Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    // This file has key bindings but no "pad" section. Loading must take F from it, fill in the
    // default buttons and raise no warning.
    std::ofstream(Controls::FilePath()) << R"({"version": 1, "bindings": {"Fire": ["F", "None"]}})";
    Controls::Load();
    Log::SetSink(previous);
    const InputBindings& bindings = world.w.engine.GetSystem<InputBindings>();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(bindings.Keys("Fire"), (std::vector<Key>{Key::F, Key::None}));
    for (const std::string& action : bindings.RebindableActions())
        EXPECT_EQ(bindings.Pad(action), bindings.DefaultPad(action)) << action;
}

// Every controls file that cannot be read is kept aside under a number of its own, as the saves
// are: none overwrites one kept before, and none changes a key.
TEST(ControlsFile, EachUnreadableFileIsKeptAsideUnderANumberOfItsOwn) {
    ServicesWorld world{"controls-unreadable"};
    InputBindings& bindings = world.w.engine.GetSystem<InputBindings>();
    // An output stream does not create missing folders, so the folder has to exist before the
    // first file is written.
    std::filesystem::create_directories(Controls::FilePath().parent_path());
    // The brackets balance, so the text is well-formed JSON and is refused for its depth, not its
    // syntax.
    const std::string deep = std::string(20000, '[') + std::string(20000, ']');
    // Each case pairs a file's text with a fragment that its warning must contain, so a file
    // refused for the wrong reason fails the test.
    const struct {
        const char* name;
        std::string text;
        const char* said;
    } cases[] = {
        {"cut short", "{\"bindings\": [", "not valid JSON"},
        {"nested 20,000 levels deep", "{\"bindings\": " + deep + "}", "nests deeper than 64"},
        {"no bindings", "{\"keys\": {}}", "holds no \"bindings\""},
        {"not an object", "[1, 2]", "holds no object"},
    };
    std::vector<std::string> warnings;
    const Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::ofstream(Controls::FilePath()) << cases[i].text;
        // Emptied for each file, so the count of one below belongs to this load alone.
        warnings.clear();
        Controls::Load(bindings);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(cases[i].said), std::string::npos) << warnings[0];
        EXPECT_TRUE(bindings.AreDefaults());
        std::filesystem::path kept = Controls::FilePath();
        // Files kept by earlier rounds stay in the folder, so the suffix follows the loop:
        // .corrupt, then .corrupt.1, .corrupt.2 and .corrupt.3. Adding or reordering cases keeps
        // this in step.
        kept += ".corrupt" + (i == 0 ? std::string() : "." + std::to_string(i));
        EXPECT_EQ(ReadText(kept), cases[i].text);
    }
    Log::SetSink(previous);
}

TEST(ControlsInTheMenu, TheSettingsPanelOpensThePageAndEscapeLeavesItBeforeTheQuitPanel) {
    ServicesWorld world{"controls-menu"};
    world.w.engine.LoadSceneNow("Menu");
    world.w.Step();
    Scene& scene = world.w.engine.ActiveScene();
    scene.FindPath("Canvas/MenuPanel/Settings")->GetComponent<Button>()->Press();
    world.w.StepSeconds(0.5);
    scene.FindPath("Canvas/SettingsPanel/Box/Controls")->GetComponent<Button>()->Press();
    world.w.Step();
    GameObject* page = scene.FindPath("Canvas/SettingsPanel/ControlsPage");
    ASSERT_TRUE(page->ActiveInHierarchy());
    const auto tap = [&](Key key) {
        world.w.Press(key);
        world.w.Step();
        world.w.Release(key);
        world.w.Step();
    };
    tap(Key::Escape);
    EXPECT_FALSE(page->ActiveSelf());
    // One Escape must close only the page; if the menu acted on the same press, the quit panel
    // would open as well.
    EXPECT_FALSE(scene.FindPath("Canvas/QuitPanel")->ActiveSelf());
    tap(Key::PadBack);  // the menu's own way back: the quit panel
    EXPECT_TRUE(scene.FindPath("Canvas/QuitPanel")->ActiveSelf());
}

TEST(ControlsOnMobile, TheSettingsPanelOffersNoKeysToBind) {
    ServicesWorld world{"controls-mobile", true};
    world.w.engine.LoadSceneNow("BankEntry_Mobile");
    world.w.Step();
    GameController::Instance()->ButtonPause();
    world.w.StepSeconds(0.5);
    GameController::Instance()->ButtonConfig();
    world.w.StepSeconds(0.5);
    Scene& scene = world.w.engine.ActiveScene();
    // The open panel and the visible music slider show that the controls button is hidden on its
    // own account, not because its parent is closed.
    ASSERT_TRUE(scene.FindPath("Canvas/SettingsPanel")->ActiveInHierarchy());
    EXPECT_FALSE(scene.FindPath("Canvas/SettingsPanel/Box/Controls")->ActiveSelf());
    EXPECT_TRUE(scene.FindPath("Canvas/SettingsPanel/Box/MusicSlider")->ActiveInHierarchy());
}

// The game as a player starts it: a key rebound in one run moves the player
// in the next, and the key it replaced no longer does.
int RunGame(const std::string& args) {
    // A run that hangs is stopped after 60 seconds and then gives a non-zero status, which fails
    // the caller's check for 0.
    return std::system(
        ("timeout 60 " + std::string(VB_EXECUTABLE) + " " + args + " 2>/dev/null").c_str());
}

float PlayerXAfterHolding(const std::filesystem::path& dir, const char* key) {
    const std::filesystem::path script = dir / "hold.txt", dump = dir / "dump.json";
    // The script has no matching release, so the key stays down until the 30 frames are over.
    std::ofstream(script) << "1 down " << key << "\n";
    EXPECT_EQ(RunGame("--headless --scene BankEntry_PC --frames 30 --save-dir " + dir.string() +
                      " --input " + script.string() + " --dump " + dump.string()),
              0);
    const Json world = Json::parse(ReadText(dump));
    for (const Json& o : world["objects"])
        if (o["tag"] == "Player") return o["position"][0].get<float>();
    // The recorded failure matters because the 0 returned below would otherwise pass for a player
    // who stood still.
    ADD_FAILURE() << "no player in the dump";
    return 0;
}

TEST(ControlsAcrossARestart, AReboundKeyMovesThePlayer) {
    const std::filesystem::path dir = TestFolder("controls-restart");
    {
        // The scope ends this world before the game is started as a separate process; only the
        // file saved in dir links the two.
        ServicesWorld world{"controls-first-run"};
        SaveSystem::SetSaveFolder(dir);
        // Slot 0 held D and slot 1 keeps RightArrow. The runs below therefore expect L and
        // RightArrow to carry the player past x 1, while D leaves it within 0.01 of 0.
        world.w.engine.GetSystem<InputBindings>().Bind("MoveRight", 0, Key::L);
        ASSERT_TRUE(Controls::Save());
        SaveSystem::SetSaveFolder({});
    }
    EXPECT_GT(PlayerXAfterHolding(dir, "L"), 1.0f);
    EXPECT_NEAR(PlayerXAfterHolding(dir, "D"), 0.0f, 0.01f);
    EXPECT_GT(PlayerXAfterHolding(dir, "RightArrow"), 1.0f);  // the other key stays
}

}  // namespace
}  // namespace vb::test
