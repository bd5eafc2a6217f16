/*
 * Plays the opening cutscene, the closing cutscene and the splash screen through a whole started
 * world, and checks which scene, music, language and advertisement each one leads to. Each test
 * starts a scene with a chosen platform and save, lets game time pass or presses a control, then
 * reads the active scene. A scene change is only requested at first and needs a step to happen, so
 * the tests step before they read the active name, or read the pending request instead.
 */
#include <gtest/gtest.h>

#include <optional>

#include "FrontEndWorld.hpp"
#include "frontend/CutsceneFinalController.hpp"
#include "frontend/CutsceneInitialController.hpp"
#include "frontend/SplashScreenController.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "services/RunRecord.hpp"

namespace vb::test {
namespace {

using StoryVideos = FrontEnd;

// One row of the hand-over table: platform and saved code go in, scene and music number come out.
// An empty scene means that no scene change is requested, and an empty music means that nothing
// plays.
struct HandOver {
    bool mobile;
    int code;
    std::optional<std::string> scene;
    std::optional<int> music;
};

TEST_F(StoryVideos, TheOpeningVideoEndsInTheSavedFloorWithItsMusic) {
    // Codes 1 to 10 name a floor, and the platform picks the ending of the scene name. Codes 0 and
    // 11 lie just outside that range and must request nothing.
    const std::vector<HandOver> cases = {
        {true, 4, "MoneyVault_Mobile", 2},          {false, 1, "BankEntry_PC", std::nullopt},
        {false, 2, "ComputersRoom_PC", 1},          {true, 8, "Arena_03_Mobile", 4},
        {false, 10, "FinalVault_PC", std::nullopt}, {false, 0, std::nullopt, std::nullopt},
        {true, 11, std::nullopt, std::nullopt}};
    for (const HandOver& c : cases) {
        SCOPED_TRACE((c.mobile ? "mobile, code " : "PC, code ") + std::to_string(c.code));
        Start("CutsceneInitial", c.mobile, [&](SaveData& s) { s.dereDeviScene = c.code; });
        auto& controller = Get<CutsceneInitialController>("CutsceneInitialController");
        EXPECT_EQ(controller.isMobile, c.mobile);
        // Straight from the hand-over: what the cutscene itself starts.
        Audio().StopBackgroundMusic();
        // Called directly instead of waiting for the video. No step follows, so the request is
        // still pending and can be compared with the row, where an empty optional matches no
        // request.
        controller.NextScene();
        const auto& pending = world->w.engine.PendingScene();
        EXPECT_EQ(pending, c.scene);
        AudioSource& music = *Audio()._audioSourceMusic;
        if (c.music) {
            EXPECT_TRUE(music.IsPlaying());
            EXPECT_EQ(music.clip.name, "music/" + std::to_string(*c.music));
        } else {
            EXPECT_FALSE(music.IsPlaying());
        }
    }
}

TEST_F(StoryVideos, TheTimersRunTheirFixedTimesOfGameTime) {
    Start("CutsceneInitial", false, [](SaveData& s) { s.dereDeviScene = 3; });
    // The two waits bracket the end of the timer: still here at 44.4 s, gone by 44.6 s.
    Seconds(44.4);
    EXPECT_EQ(Scenes::ActiveName(), "CutsceneInitial");
    Seconds(0.2);
    EXPECT_EQ(Scenes::ActiveName(), "DeathRow_PC");

    Start("CutsceneFinal");
    // The 30 stopped seconds are longer than the whole closing video, so a timer that ran on real
    // time would have ended here. After the clock runs again the full 24.4 s must still pass,
    // which shows that the stopped time was not counted.
    Time::SetTimeScale(0.0f);
    Seconds(30);
    EXPECT_EQ(Scenes::ActiveName(), "CutsceneFinal");
    Time::SetTimeScale(1.0f);
    Seconds(24.4);
    GameObject& card = Find("Canvas/Results");
    EXPECT_FALSE(card.ActiveSelf());
    Seconds(0.2);
    // The video's end shows the run's results, which wait for the player.
    EXPECT_TRUE(card.ActiveSelf());
    // Far longer than the video, to show that no timer leads on from the card.
    Seconds(60);
    EXPECT_EQ(Scenes::ActiveName(), "CutsceneFinal");
    Get<Button>("Canvas/Results/Box/Continue").Press();
    Step();
    EXPECT_EQ(Scenes::ActiveName(), "Menu");
}

// Portuguese is the second language of the list; every other language gets English.
TEST_F(StoryVideos, PortuguesePlaysThePortugueseVideoAndEveryOtherLanguageTheEnglishOne) {
    for (const char* scene : {"CutsceneInitial", "CutsceneFinal"}) {
        for (int language = 0; language < 7; ++language) {
            SCOPED_TRACE(std::string(scene) + ", language " + std::to_string(language));
            Start(scene, false,
                  [&](SaveData& s) { s.id_local = static_cast<LanguageChange>(language); });
            // The saved language must really be the selected one, or the checks below would be
            // made for another language.
            ASSERT_EQ(Localization::Get().SelectedIndex(), language);
            const bool portuguese = language == 1;
            auto& pt = Get<VideoPlayer>("Canvas/VideoPT");
            auto& en = Get<VideoPlayer>("Canvas/VideoEN");
            EXPECT_EQ(pt.IsPlaying(), portuguese);
            EXPECT_EQ(en.IsPlaying(), !portuguese);
            // The words on screen are the video's own language, whatever the menus speak.
            const VideoPlayer& playing = portuguese ? pt : en;
            ASSERT_FALSE(playing.shownTexts.empty());
            Localization& l10n = Localization::Get();
            // Only two tables are looked up: locale 1 for Portuguese and locale 0 for the rest.
            // Language 5, for instance, still expects the first line of the table of locale 0.
            const auto& table = l10n.Table(l10n.AvailableLocales()[portuguese ? 1 : 0]);
            const std::string first =
                std::string(scene) == "CutsceneInitial" ? "video.opening.1" : "video.closing.1";
            EXPECT_EQ(playing.shownTexts.front(), table.at(first).get<std::string>());
        }
    }
}

TEST_F(StoryVideos, ALeftClickSkipsOnPcOnlyAndTheSkipButtonOnBoth) {
    for (const bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "PC");
        Start("CutsceneInitial", mobile);
        Click(Key::Mouse0);
        EXPECT_EQ(Scenes::ActiveName(), mobile ? "CutsceneInitial" : "BankEntry_PC");
        // On PC the click has already left the cutscene, so there is no Skip button left to press.
        if (!mobile) continue;
        Get<Button>("Canvas/Skip").Press();
        Step();
        EXPECT_EQ(Scenes::ActiveName(), "BankEntry_Mobile");
    }
}

TEST_F(StoryVideos, FinishingTheGameOnMobileLeadsToOneInterstitialInTheMenu) {
    for (const bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "PC");
        Start("CutsceneFinal", mobile);
        Get<Button>("Canvas/Skip").Press();
        // Waits just past the settle time, because the card does not take a press that comes right
        // after it opens.
        Seconds(CutsceneFinalController::kResultsSettle + 0.1);
        Get<Button>("Canvas/Results/Box/Continue").Press();
        // Read from the save file before the next step. Once the menu has run, the flag is down
        // again on both platforms, so a later check could not tell them apart.
        EXPECT_EQ(SaveSystem::Load().showInterstitialAd, mobile);
        Step();
        ASSERT_EQ(Scenes::ActiveName(), "Menu");
        Step(2);
        // One show on mobile, and the lowered flag below keeps a later visit to the menu from
        // showing another for the same finished game.
        EXPECT_EQ(ads->shows, mobile ? 1 : 0);
        EXPECT_FALSE(Save().showInterstitialAd);
    }
}

TEST_F(StoryVideos, TheResultsCardShowsTheRunAndWaitsForThePlayer) {
    Start("CutsceneFinal");
    RunRecord& record = world->w.engine.GetSystem<RunRecord>();
    std::vector<std::string> problems;
    // The floors stand in the order of their codes, so BankEntry is the first and FinalVault the
    // tenth. Their times add up to the run's 62.34 s: 10 + 20 + 3.5 + 28.84. The arena time is not
    // part of that sum.
    record.FromJson({{"run",
                      {{"seconds", 62.34},
                       {"floors", {10, 20, 0, 0, 0, 3.5, 0, 0, 0, 28.84}},
                       {"arenas", {2.25, 0, 0, 0}},
                       {"deaths", 3},
                       {"coins", 41},
                       {"roundsFired", 200},
                       {"roundsHit", 150},
                       {"safesOpened", 4}}}},
                    problems);
    // A figure refused on reading would make the card's rows below fail for the wrong reason.
    ASSERT_TRUE(problems.empty());
    EXPECT_FALSE(record.GameFinished());
    Click(Key::Mouse0);  // the click that ends the video
    ASSERT_TRUE(Shown("Canvas/Results"));
    EXPECT_FALSE(Shown("Canvas/Skip"));
    EXPECT_TRUE(record.GameFinished());
    EXPECT_TRUE(record.Run().ended);
    const auto value = [&](const std::string& row) {
        return Get<Text>("Canvas/Results/Box/" + row + "/Value").text;
    };
    // Times are minutes, two-digit seconds and one decimal: 62.34 s is one minute and 2.34 s,
    // shown as 1:02.3. The 2.25 s of the first arena show as 0:02.2, not rounded up. A time of 0
    // shows as a dash, and 150 hits of 200 rounds make 75 %.
    EXPECT_EQ(value("Total"), "1:02.3");
    EXPECT_EQ(value("Floors/BankEntry"), "0:10.0");
    EXPECT_EQ(value("Floors/DeathRow"), "—");
    EXPECT_EQ(value("Floors/FinalVault"), "0:28.8");
    EXPECT_EQ(value("Figures/Deaths"), "3");
    EXPECT_EQ(value("Figures/Hit"), "150 (75 %)");
    EXPECT_EQ(value("Arenas/Arena1"), "0:02.2");
    EXPECT_EQ(value("Arenas/Arena2"), "—");
    // A second click at once is the first one's bounce: the card stays.
    Click(Key::Mouse0);
    EXPECT_EQ(Scenes::ActiveName(), "CutsceneFinal");
    // This wait also outlasts the settle time, so the next click counts and leads to the menu.
    Seconds(60);
    EXPECT_EQ(Scenes::ActiveName(), "CutsceneFinal") << "the card waits for the player";
    Click(Key::Mouse0);
    EXPECT_EQ(Scenes::ActiveName(), "Menu");
}

TEST_F(StoryVideos, TheSplashGoesToTheMenuAfterSixSecondsOrAtOnceOnSkip) {
    Start("Splash");
    auto& video = Get<VideoPlayer>("Canvas/SplashVideo");
    EXPECT_TRUE(video.IsPlaying());
    // A stopped clock holds the picture, and the timer with it.
    Time::SetTimeScale(0.0f);
    // The video follows the clock from inside the frame, so steps are needed before its paused
    // state can be read.
    Step(2);
    EXPECT_TRUE(video.IsPaused());
    Time::SetTimeScale(1.0f);
    Step();
    EXPECT_TRUE(video.IsPlaying());
    // Still on the splash after about 5.8 s of running clock and in the menu after about 6.1 s,
    // which brackets the six seconds.
    Seconds(5.8);
    EXPECT_EQ(Scenes::ActiveName(), "Splash");
    Seconds(0.3);
    EXPECT_EQ(Scenes::ActiveName(), "Menu");

    Start("Splash");
    Get<Button>("Canvas/Skip").Press();
    Step();
    EXPECT_EQ(Scenes::ActiveName(), "Menu");
}

TEST_F(StoryVideos, TheSplashShowsAnInterstitialTwoSecondsInOnMobileOnly) {
    for (const bool mobile : {false, true}) {
        SCOPED_TRACE(mobile ? "mobile" : "PC");
        Start("Splash", mobile);
        // The advertisement is loaded as the scene starts, well before it is due. The waits then
        // bracket the two seconds: none shown at 1.9 s, one at 2.1 s on mobile.
        EXPECT_EQ(ads->loads, mobile ? 1 : 0);
        Seconds(1.9);
        EXPECT_EQ(ads->shows, 0);
        Seconds(0.2);
        EXPECT_EQ(ads->shows, mobile ? 1 : 0);
    }
}

}  // namespace
}  // namespace vb::test
