// The accessibility settings: each changes what it says on both builds, at
// once, through the settings page a player uses, and holds across a restart
// of the game; their file beside the save follows the controls' rules.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "../platform/LogLines.hpp"
#include "ServicesWorld.hpp"
#include "frontend/AccessibilityPage.hpp"
#include "platform/Camera.hpp"
#include "platform/SceneFile.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/LookColor.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/storage/FileStore.hpp"
#include "platform/ui/UISystem.hpp"
#include "player/PlayerController.hpp"
#include "services/Accessibility.hpp"
#include "session/CameraShakeController.hpp"
#include "session/GameController.hpp"

namespace vb::test {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Runs each of its tests twice, in the bank's entry on the PC build and on the mobile one.
// Settings are changed through the page, as a player would, or directly on the Accessibility
// system; the effect is then read from the level's own objects or from the drawn pixels.
class AccessibilityInALevel : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        world.w.engine.LoadSceneNow(Mobile() ? "BankEntry_Mobile" : "BankEntry_PC");
        world.w.Step(2);
    }
    bool Mobile() const { return GetParam(); }
    Accessibility& Settings() { return world.w.engine.GetSystem<Accessibility>(); }
    GameObject& Find(const std::string& path) {
        GameObject* o = world.w.engine.ActiveScene().FindPath(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    PlayerController& Player() { return *FindObjectOfType<PlayerController>(); }
    // Through the pause panel's settings, as a player opens the page.
    void OpenPage() {
        // The page is reached from the settings panel, and that from the pause panel. Each of the
        // two gets half a second to open before the next button is pressed.
        GameController::Instance()->ButtonPause();
        world.w.StepSeconds(0.5);
        GameController::Instance()->ButtonConfig();
        world.w.StepSeconds(0.5);
        Find("Canvas/SettingsPanel/Box/Accessibility").GetComponent<Button>()->Press();
        world.w.Step();
        // A failed ASSERT leaves just this helper: the test that called it carries on, with the
        // failure recorded.
        ASSERT_TRUE(Find(kPage).ActiveInHierarchy());
    }
    // Presses the button component itself, so its place on the screen plays no part; the frame
    // after it lets the label change.
    void Press(const std::string& row) {
        Find(kPage + "/Box/" + row + "/Value").GetComponent<Button>()->Press();
        world.w.Step();
    }
    std::string Shown(const std::string& row) {
        return Find(kPage + "/Box/" + row + "/Value/Label").GetComponent<Text>()->text;
    }

    const std::string kPage = "Canvas/SettingsPanel/AccessibilityPage";
    // gtest sets the parameter before it builds the fixture, so GetParam() can be used in this
    // initialiser.
    ServicesWorld world{"accessibility", GetParam()};
};

TEST_P(AccessibilityInALevel, ThePageMovesEachSettingOnAndShowsItsState) {
    OpenPage();
    EXPECT_EQ(Shown("Shake"), "Full");
    EXPECT_EQ(Shown("Crouch"), Mobile() ? "Toggle" : "Hold");  // each build's own way at first
    // Shake goes from Full to Reduced to Off, so the third press ends where the first began.
    Press("Shake");
    EXPECT_EQ(Settings().Shake(), ShakeSetting::Reduced);
    EXPECT_EQ(Shown("Shake"), "Reduced");
    Press("Shake");
    Press("Shake");
    EXPECT_EQ(Shown("Shake"), "Full");  // round to the first
    Press("Flashes");
    EXPECT_FALSE(Settings().Flashes());
    EXPECT_EQ(Shown("Flashes"), "Off");
    Press("Palette");
    EXPECT_TRUE(Settings().ColourSafe());
    EXPECT_EQ(Shown("Palette"), "On");
    Press("TextSize");
    EXPECT_EQ(Shown("TextSize"), "125 %");
    Press("Crouch");
    // One press moves each build off its own default: hold becomes toggle on the PC, toggle
    // becomes hold on mobile. The answer is therefore true for the PC alone.
    EXPECT_EQ(Settings().CrouchToggles(), !Mobile());
    // Every press was written at once.
    const std::optional<Json> file = SettingsFile(Accessibility::kFileName, "", "").Read();
    // The test reads the file through a SettingsFile of its own, so it sees what reached the disk
    // and not what the running system remembers. An empty result ends the test before it is
    // dereferenced.
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["flashes"], false);
    EXPECT_EQ((*file)["textSize"], 125);
    EXPECT_EQ((*file)["crouch"], Mobile() ? "hold" : "toggle");
    // The page's way back leaves the settings panel under it.
    Find(kPage + "/Box/Back").GetComponent<Button>()->Press();
    world.w.Step();
    EXPECT_FALSE(Find(kPage).ActiveSelf());
    EXPECT_TRUE(Find("Canvas/SettingsPanel").ActiveSelf());
}

TEST_P(AccessibilityInALevel, TheShakeIsFullReducedOrNone) {
    CameraShakeController& shake = *FindObjectOfType<CameraShakeController>();
    VirtualCamera& camera = *shake.GetComponent<VirtualCamera>();
    // What the same shake of strength 2.0 should come to: Reduced keeps 35 % of it, 2.0 * 0.35 =
    // 0.7, and Off leaves nothing.
    const std::pair<ShakeSetting, float> cases[] = {{ShakeSetting::Full, 2.0f},
                                                    {ShakeSetting::Reduced, 0.7f},
                                                    {ShakeSetting::Off, 0.0f}};
    for (const auto& [setting, amplitude] : cases) {
        Settings().SetShake(setting);
        shake.ShakeCamera(2.0f, 0.2f);  // a bomb's
        EXPECT_NEAR(camera.noiseAmplitude, amplitude, 1e-5f);
        // Longer than the shake's 0.2 s, so it has died down and the next case starts from 0.
        world.w.StepSeconds(0.3);
        EXPECT_EQ(camera.noiseAmplitude, 0.0f);
    }
}

TEST_P(AccessibilityInALevel, WithFlashesOffAHitHoldsASteadyTint) {
    SpriteRenderer& look = *Player().GetComponent<SpriteRenderer>();
    const Color normal = look.color;
    // The colour the player shows over the next frames after a hit.
    const auto afterAHit = [&] {
        // The hit comes before the first Step(), so seen[0] is the first frame after it. The
        // checks start at index 1 and leave that frame open.
        Player().ApplyDamage(1);
        std::vector<Color> seen;
        for (int f = 0; f < 36; ++f) {
            world.w.Step();
            seen.push_back(look.color);
        }
        world.w.StepSeconds(1.2);  // out of the damage window and the dash's cooldown
        return seen;
    };
    const std::vector<Color> flash = afterAHit();
    EXPECT_EQ(flash[1], ParseLookColor("#ff5050", ""));
    EXPECT_EQ(flash[12], normal) << "a flash is over in a moment";

    Settings().SetFlashes(false);
    const std::vector<Color> steady = afterAHit();
    // With flashes off the tint is paler and lasts longer: one unchanged colour from frame 1 to
    // 21, gone by frame 35. Checking frame by frame is what tells a steady tint from a blinking
    // one.
    for (int f = 1; f < 22; ++f) EXPECT_EQ(steady[f], ParseLookColor("#ffa8a8", "")) << "frame " << f;
    EXPECT_EQ(steady[35], normal);
}

TEST_P(AccessibilityInALevel, TheTextSizeScalesEveryLabel) {
    // PixelAt() below reads back what was drawn, so drawing has to be on before the title is
    // measured.
    world.w.backend.EnableDrawing();
    GameController::Instance()->ButtonPause();
    world.w.StepSeconds(0.5);
    // The pause panel's title, "Paused", is drawn in its orange, inside the
    // box (whose edge is orange too): how wide its ink runs across the
    // middle of its line.
    const auto titleWidth = [&] {
        world.w.Step();
        // The bounds start crossed over, so the first matching pixel sets both. If none matches,
        // the width is 0 - 1280 = -1280 and the check for more than 80 fails.
        int left = 1280, right = 0;
        for (int y = 496; y < 524; ++y)
            for (int x = 498; x < 782; ++x) {
                const Pixel p = world.w.backend.PixelAt(x, y);
                // Accepts a range of orange instead of one exact value, so pixels slightly blended
                // at the letters' edges can count as well.
                if (p[0] > 200 && p[1] > 140 && p[1] < 210 && p[2] < 110) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        return right - left;
    };
    const int normal = titleWidth();
    ASSERT_GT(normal, 80);
    Settings().SetTextSize(125);
    const int larger = titleWidth();
    // A tenth of the normal width is allowed for rounding to whole pixels: a title of 100 would
    // have to come out between 115 and 135.
    EXPECT_NEAR(larger, normal * 1.25, normal * 0.1);
    // At 150 % the title would be taller than its line: it grows as far as
    // its frame lets it, and no further.
    Settings().SetTextSize(150);
    // The scale itself is the full 1.5 even though the title's frame holds the title back. That is
    // why the width is checked against a range and not against 1.5 times the normal one.
    EXPECT_EQ(world.w.engine.GetSystem<UISystem>().TextScale(), 1.5f);
    const int largest = titleWidth();
    EXPECT_GT(largest, larger);
    EXPECT_LE(largest, normal * 1.5);
    Settings().SetTextSize(100);
    EXPECT_EQ(titleWidth(), normal);
}

TEST_P(AccessibilityInALevel, CrouchingIsHeldOrToggled) {
    const auto crouching = [&] { return Player().IsCrouching(); };
    if (!Mobile()) {
        // Holds the key for three frames, then lets go if asked; with false the key stays down and
        // the caller must release it.
        const auto tap = [&](bool release) {
            world.w.Press(Key::LeftShift);
            world.w.Step(3);
            if (release) world.w.Release(Key::LeftShift);
            world.w.Step(3);
        };
        tap(false);
        EXPECT_TRUE(crouching()) << "held";
        world.w.Release(Key::LeftShift);
        world.w.Step(2);
        EXPECT_FALSE(crouching());
        // The mode changes in the middle of play with the player standing, and the very next press
        // has to follow it.
        Settings().SetCrouch(CrouchMode::Toggle);
        tap(true);
        EXPECT_TRUE(crouching()) << "a press switches it on";
        tap(true);
        EXPECT_FALSE(crouching()) << "and the next off";
        return;
    }
    // The phone's crouch button, at the bottom right.
    const Vec2 button{970, 210};
    const auto finger = [&](TouchEvent::Phase phase) {
        world.w.Touch(phase, 3, button);
        world.w.Step(3);
    };
    // Mobile starts in toggle mode, so the order is the reverse of the PC's: taps first, then
    // holding once the setting is changed.
    finger(TouchEvent::Phase::Down);
    finger(TouchEvent::Phase::Up);
    EXPECT_TRUE(crouching()) << "a tap switches it on";
    finger(TouchEvent::Phase::Down);
    finger(TouchEvent::Phase::Up);
    EXPECT_FALSE(crouching());
    Settings().SetCrouch(CrouchMode::Hold);
    finger(TouchEvent::Phase::Down);
    EXPECT_TRUE(crouching()) << "held";
    finger(TouchEvent::Phase::Up);
    EXPECT_FALSE(crouching()) << "and up when the finger lifts";
}

// false gives the PC run and true the mobile one; the lambda turns the flag into a readable ending
// for the test's name.
INSTANTIATE_TEST_SUITE_P(Builds, AccessibilityInALevel, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mobile" : "PC"; });

// What the colour-blind-safe palette draws: a look that tells danger apart
// and a laser's beam, drawn by the game's own drawing, before and after.
class AccessibilityOnBothBuilds : public ::testing::TestWithParam<bool> {};

TEST_P(AccessibilityOnBothBuilds, DangerIsDrawnInItsSafeColoursWhileTheRestStays) {
    // A bare world with a camera and a few shapes instead of a level, so each sampled point
    // belongs to one known object.
    TestWorld w(1, GetParam());
    w.backend.EnableDrawing();
    GameObject& cam = w.Make("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().orthographicSize = 5;
    GameObject& round = w.Make("Round");
    round.transform().SetPosition({-2, 2});
    // Enlarged twelve times, so the pixel sampled at its centre falls well inside the round.
    round.transform().SetLocalScale({12, 12});
    round.AddComponent<SpriteRenderer>().sprite = "bullet_enemy";
    GameObject& own = w.Make("Own");
    own.transform().SetPosition({2, 2});
    own.transform().SetLocalScale({12, 12});
    own.AddComponent<SpriteRenderer>().sprite = "bullet_player";
    // The lasers' beam as their template draws it.
    GameObject& laser = SceneFile::Instantiate(w.engine, TemplateRef{"LaserGun"}, std::pair{Vec2{0, -8}, 0.0f}, nullptr);
    const LineRenderer& beam = *laser.Find("Beam")->GetComponent<LineRenderer>();
    // A separate, wider line borrows the template's colours and palette entries, so the beam can
    // be sampled at a known spot, (0, -2), halfway along it.
    GameObject& line = w.Make("Beam");
    auto& drawn = line.AddComponent<LineRenderer>();
    drawn.positions = {{-4, -2}, {4, -2}};
    drawn.startWidth = drawn.endWidth = 0.6f;
    drawn.startColor = beam.startColor;
    // The end takes the start's colour, here and in each palette entry below. Without a gradient
    // the middle of the line shows the start colour itself.
    drawn.endColor = beam.startColor;
    drawn.palettes = beam.palettes;
    for (LinePaletteColors& p : drawn.palettes) p.endColor = p.startColor;
    // The template's laser was needed for its colours alone; switched off, it cannot draw over the
    // sampled points.
    laser.SetActive(false);

    const auto at = [&](Vec2 world) {
        const Vec2 s = Camera::Main()->WorldToScreenPoint(world);
        return w.backend.PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    w.Step();
    const Pixel red = at({-2, 2}), yellow = at({2, 2}), beamRed = at({0, -2});
    // Red has to lead blue by more than 100 of 255, which magenta, with about as much blue as red,
    // could not do.
    EXPECT_GT(red[0], red[2] + 100) << "red rounds at first";
    EXPECT_GT(beamRed[0], beamRed[2] + 100);

    // Set on the render system directly, without going through the setting, so this checks the
    // drawing by itself.
    w.engine.GetSystem<RenderSystem>().SetPalette(std::string(Accessibility::kColourSafePalette));
    w.Step();
    const Pixel magenta = at({-2, 2}), beamSafe = at({0, -2});
    // Magenta: as much blue as red, and little green, so red-blind and
    // green-blind eyes see it blue, away from the yellow of the player's own.
    for (const Pixel& p : {magenta, beamSafe}) {
        EXPECT_GT(p[2], 150);
        EXPECT_LT(p[1], 120);
    }
    EXPECT_EQ(at({2, 2}), yellow) << "what tells no danger stays as it is";
}

// Each stand-in of the palette has its look, and none is drawn in red.
TEST(AccessibilityPalette, EveryStandInIsOfALookAndNotRed) {
    const Json& doc = Assets::ReadJson("sprites.json");
    const SpriteLibrary library(doc, "sprites.json");
    int standIns = 0;
    for (const std::string& name : library.Names()) {
        const std::size_t mark = name.find(SpriteLibrary::kPaletteMark);
        if (mark == std::string::npos) continue;
        ++standIns;
        EXPECT_EQ(name.substr(mark + 1), Accessibility::kColourSafePalette) << name;
        EXPECT_NE(library.Find(name.substr(0, mark)), nullptr) << name << " stands in for nothing";
        for (const LookPart& part : library.Find(name)->parts) {
            const Color c = part.fill;
            if (c.a < 0.2f || (c.r < 0.3f && c.g < 0.3f && c.b < 0.3f)) continue;  // dark, or faint
            // Strong red with little green and blue counts as red: (0.9, 0.2, 0.2) fails, while
            // the magenta (0.9, 0.2, 0.9) passes because of its blue.
            EXPECT_FALSE(c.r > 0.6f && c.g < 0.4f && c.b < 0.4f) << name << " has a red part";
        }
    }
    EXPECT_GE(standIns, 8);
}

TEST_P(AccessibilityOnBothBuilds, WithFlashesOffTheAlarmIsASteadyTint) {
    TestWorld w(1, GetParam());
    // A wash over the vault's floor, under the player.
    GameObject& alarm =
        SceneFile::Instantiate(w.engine, TemplateRef{"AlarmScreenBoss01"}, std::nullopt, nullptr);
    SpriteRenderer& screen = *alarm.GetComponent<SpriteRenderer>();
    Animator& animator = *alarm.GetComponent<Animator>();
    w.Step();
    animator.SetBool("TriggerAlarm", true);
    const auto alphas = [&] {
        std::set<float> seen;
        // Collects the distinct alpha values of 80 frames. The set compares them exactly, so even
        // a slight change makes a second entry: a pulse gives several, a steady tint gives one.
        for (int f = 0; f < 80; ++f) {
            w.Step();
            seen.insert(screen.color.a);
        }
        return seen;
    };
    EXPECT_GE(alphas().size(), 3u) << "a pulse";
    w.engine.GetSystem<Accessibility>().SetFlashes(false);
    // Two frames let the new setting reach the alarm before its values are collected; a leftover
    // from the pulse would spoil the count of one.
    w.Step(2);
    const std::set<float> steady = alphas();
    ASSERT_EQ(steady.size(), 1u);
    EXPECT_GT(*steady.begin(), 0.15f) << "still a red tint";
    w.engine.GetSystem<Accessibility>().SetFlashes(true);
    w.Step(2);
    EXPECT_GE(alphas().size(), 3u) << "back to the pulse at once";
}

INSTANTIATE_TEST_SUITE_P(Builds, AccessibilityOnBothBuilds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mobile" : "PC"; });

// The game started again finds every setting as the player left it.
TEST(AccessibilityAcrossARestart, EverySettingHolds) {
    for (const bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "PC");
        const std::filesystem::path dir = TestFolder(mobile ? "access-mobile" : "access-pc");
        {
            // The first game lives in its own block, so it has shut down completely before the
            // second one opens the same folder.
            ServicesWorld first(ServicesWorld::Kept{dir}, mobile);
            Accessibility& a = first.w.engine.GetSystem<Accessibility>();
            // Each value differs from the build's default, crouching included, so a setting that
            // was lost would show up below.
            a.SetShake(ShakeSetting::Off);
            a.SetFlashes(false);
            a.SetColourSafe(true);
            a.SetTextSize(150);
            a.SetCrouch(mobile ? CrouchMode::Hold : CrouchMode::Toggle);
        }
        // Taken between the two runs. The same bytes after the second start, with the settings in
        // force, show that they are kept apart from the save.
        const std::vector<std::uint8_t> save = ReadWholeFile(dir / "save.bin", 1 << 20);
        ServicesWorld again(ServicesWorld::Kept{dir}, mobile);
        Accessibility& a = again.w.engine.GetSystem<Accessibility>();
        EXPECT_EQ(a.Shake(), ShakeSetting::Off);
        EXPECT_FALSE(a.Flashes());
        EXPECT_TRUE(a.ColourSafe());
        // The PC was moved from hold to toggle and mobile from toggle to hold, so true is expected
        // on the PC.
        EXPECT_EQ(a.CrouchToggles(), !mobile);
        // And what they say reaches the drawing before the first frame.
        EXPECT_EQ(again.w.engine.GetSystem<UISystem>().TextScale(), 1.5f);
        EXPECT_EQ(again.w.engine.GetSystem<RenderSystem>().Palette(), "colourSafe");
        EXPECT_EQ(ReadWholeFile(dir / "save.bin", 1 << 20), save) << "nothing of it in the save";
    }
}

TEST(AccessibilityFile, AFileThatCannotBeReadIsKeptAsideAndTheGamePlaysOn) {
    const std::filesystem::path dir = TestFolder("access-file");
    const std::filesystem::path file = dir / Accessibility::kFileName;
    // One way of spoiling the settings file: make() puts it in place, and the name goes into the
    // trace when a check fails.
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"not JSON", [&] { std::ofstream(file) << "{\"flashes\": fal"; }},
        {"not an object", [&] { std::ofstream(file) << "[1, 2]"; }},
        {"a folder", [&] { std::filesystem::create_directory(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with an empty folder; a .corrupt file left by the one before would
        // otherwise satisfy the check below.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make();
        // Has to exist before the world is built, since the settings are read, and the warning
        // given, during start-up.
        CapturedLog log;
        ServicesWorld world(ServicesWorld::Kept{dir}, false);
        EXPECT_EQ(CountLines(log, LogLevel::Warning, "cannot be read"), 1);
        EXPECT_TRUE(std::filesystem::exists(dir / "settings.json.corrupt"));
        Accessibility& a = world.w.engine.GetSystem<Accessibility>();
        EXPECT_TRUE(a.Flashes());
        EXPECT_EQ(a.TextSize(), 100);
        world.w.engine.LoadSceneNow("BankEntry_PC");
        world.w.Step(5);
        EXPECT_EQ(world.w.engine.ErrorCount(), 0);
        // In the folder case this also shows that the folder was moved out of the way, as a
        // regular file now stands under its name.
        a.SetFlashes(false);  // written afresh beside what was kept
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        EXPECT_TRUE(std::filesystem::exists(dir / "save.bin")) << "the save is never lost";
    }
}

TEST(AccessibilityFile, AnUnusableEntryKeepsItsDefaultAndTheRestIsRead) {
    const std::filesystem::path dir = TestFolder("access-entries");
    std::ofstream(dir / Accessibility::kFileName)
        << R"({"textSize": 130, "flashes": "no", "screenShake": "reduced", "crouch": 4,
              "colourSafePalette": true})";
    CapturedLog log;
    ServicesWorld world(ServicesWorld::Kept{dir}, false);
    Accessibility& a = world.w.engine.GetSystem<Accessibility>();
    // 130 is refused as a text size, "no" is a string where a boolean belongs, and 4 is no crouch
    // mode. These three fall back to the defaults, which for crouching on the PC means hold.
    EXPECT_EQ(a.TextSize(), 100);
    EXPECT_TRUE(a.Flashes());
    EXPECT_FALSE(a.CrouchToggles());
    EXPECT_EQ(a.Shake(), ShakeSetting::Reduced);
    EXPECT_TRUE(a.ColourSafe());
    // One warning for each refused entry; the two good ones, the shake and the palette, give none.
    EXPECT_EQ(CountLines(log, LogLevel::Warning, "out of the box is kept"), 3);
    // The file as a whole is valid JSON, so it stays where it is in spite of its bad entries.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.corrupt"));
}

// A scene loaded without the game's start-up (a test, a tool) never writes
// into the player's folder.
TEST(AccessibilityFile, NothingIsWrittenBeforeTheFileWasRead) {
    const std::filesystem::path dir = TestFolder("access-unread");
    {
        TestWorld w;
        SaveSystem::SetSaveFolder(dir);  // the engine's own: it goes with it
        // The change takes effect in memory, as the next line shows, although no file has been
        // read yet.
        w.engine.GetSystem<Accessibility>().SetFlashes(false);
        EXPECT_FALSE(w.engine.GetSystem<Accessibility>().Flashes());
    }
    // Checked after the world is gone, so a write made while shutting down would be noticed too.
    EXPECT_FALSE(std::filesystem::exists(dir / Accessibility::kFileName));
}

}  // namespace
}  // namespace vb::test
