/*
 * Exercises the game-wide services together in a running engine: the persistent manager, saves,
 * language, music, effects, pools, the screen transition and haptics. The fixture loads a first
 * scene through a world that owns the engine and the save folder, then keeps the manager found
 * there, and each test compares later states with that pointer. Scene loads asked for with
 * LoadScene take effect in a later step, so tests step the world before they look at the new
 * scene. Much of the state is reached through statics such as GameManager::Instance and
 * SaveSystem::LocalData, which follow the engine that is current.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ServicesWorld.hpp"
#include "platform/Linker.hpp"
#include "platform/haptics/Haptics.hpp"
#include "platform/localisation/Localization.hpp"
#include "services/GameManager.hpp"
#include "services/HapticFeedbackManager.hpp"
#include "services/LevelSession.hpp"
#include "services/PoolingManager.hpp"
#include "services/SaveSystem.hpp"

namespace vb::test {
namespace {

// A level controller stand-in: the transition only asks these two things.
class FakeLevel : public Component, public LevelSession {
  public:
    bool cutscene = false;
    bool canPause = true;
    bool RunningCutscene() const override { return cutscene; }
    void SetCanPause(bool value) override { canPause = value; }
    // Registers itself as the current level as soon as it is created, so a test only has to add
    // the component.
    void OnCreate() override { LevelSession::SetCurrent(this, this); }
};

class Services : public ::testing::Test {
  protected:
    Services() {
        w.engine.LoadSceneNow("Street");
        manager = world.manager;
    }

    // Builds a further manager beside the fixture's own, for the test of duplicates.
    GameManager& MakeManager() { return world.MakeManager(); }
    AudioManager& Audio() { return world.Audio(); }
    const AudioClip& MusicClip() { return Audio()._audioSourceMusic->clip; }

    // Declared before the world, so the extra assets are there while the world is built and until
    // it has been destroyed.
    ScopedAssetOverlay overlay{std::filesystem::path(VB_TEST_DATA) / "services"};
    ServicesWorld world{"services"};
    // This and saveDir refer into `world`, so they have to be declared after it.
    TestWorld& w = world.w;
    const std::filesystem::path& saveDir = world.saveDir;
    GameManager* manager = nullptr;
};

TEST_F(Services, ALevelNamesTheHapticsServiceInItsSceneFileAndKeepsItAcrossTheLoad) {
    w.engine.LoadScene("Bombs");
    w.Step();
    const auto* bomb = FindObjectNamed("Bomb")->GetComponent<Linker>();
    ASSERT_TRUE(bomb->target);
    // The link written in the scene file resolves to a child of the manager that was made in the
    // earlier scene, not to an object of the new one.
    EXPECT_EQ(bomb->target->Parent(), &manager->gameObject());
    EXPECT_NE(bomb->target->GetComponent<HapticFeedbackManager>(), nullptr);
}

// The manager and the save record belong to their engine: another one in the process starts
// with neither, and the first keeps its own.
TEST_F(Services, AnotherEngineInTheProcessHasNeitherTheManagerNorTheSave) {
    SaveSystem::LocalData().numberOfCoins = 3;
    {
        // The inner scope ends this engine before the checks below, which then see the first
        // engine's manager and its 3 coins again.
        TestWorld other;
        EXPECT_EQ(GameManager::Instance(), nullptr);
        EXPECT_FALSE(SaveSystem::HasLocalData());
    }
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(SaveSystem::LocalData().numberOfCoins, 3);
}

TEST_F(Services, TheManagerLoadsTheSaveSurvivesScenesAndRestoresTheLanguageLater) {
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_TRUE(std::filesystem::exists(saveDir / "save.bin"));
    // Set after the manager has loaded the save and still honoured: the language is taken from the
    // live record once localisation is ready, not at load time.
    SaveSystem::LocalData().id_local = LanguageChange::RU;
    Localization& l10n = w.engine.GetSystem<Localization>();
    EXPECT_FALSE(l10n.IsReady());
    // -1 stands for no locale selected yet.
    EXPECT_EQ(l10n.SelectedIndex(), -1);
    w.Step(2);
    EXPECT_EQ(l10n.SelectedIndex(), static_cast<int>(LanguageChange::RU));
    EXPECT_EQ(l10n.SelectedLocale()->code, "ru");

    w.engine.LoadScene("GoldVault_PC");
    w.Step();
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_NE(manager->AudioManager(), nullptr);
    EXPECT_TRUE(manager->ChangePlatformManager()->IsPC());
    EXPECT_FALSE(manager->ChangePlatformManager()->IsMobile());
}

TEST_F(Services, ASecondManagerRemovesItselfButRereadsTheSaveAndLeavesTheLanguage) {
    w.Step(2);
    // Remembered so the end of the test can show that the duplicate did not select the language
    // again.
    const int language = w.engine.GetSystem<Localization>().SelectedIndex();
    // What the file says now, and what the live record says: they differ.
    SaveSystem::LocalData().numberOfCoins = 42;
    SaveSystem::Save();
    SaveSystem::LocalData().numberOfCoins = 7;
    SaveSystem::LocalData().id_local = LanguageChange::DE;
    // Replaces the 42 coins saved above: the file now holds 7 coins and DE. With EN set in memory
    // on the next line, only a fresh read of the file can bring DE back.
    SaveSystem::Save();
    SaveSystem::LocalData().id_local = LanguageChange::EN;  // in memory only

    // These references turn false once their object is destroyed, which is how the checks after
    // the steps see that the whole tree went. They must be taken now, while the duplicate is still
    // alive.
    Ref<GameManager> second = &MakeManager();
    const Ref<GameObject> tree = &second->gameObject();
    const Ref<AudioManager> secondAudio = second->AudioManager();
    const Ref<AudioSource> secondMusic = secondAudio->_audioSourceMusic;
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_EQ(SaveSystem::LocalData().id_local, LanguageChange::DE);  // read again
    // Removal is not immediate: the duplicate exists through the checks above and is gone after
    // these steps.
    w.Step(3);
    EXPECT_FALSE(second);
    // Its services went with it: one music source, one set of services.
    EXPECT_FALSE(tree);
    EXPECT_FALSE(secondAudio);
    EXPECT_FALSE(secondMusic);
    // One of each is left, the first manager's, so no second music source can play over the first.
    EXPECT_EQ(FindObjectsOfType<AudioManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<LoadingManager>().size(), 1u);
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_NE(manager->AudioManager(), nullptr);
    EXPECT_EQ(w.engine.GetSystem<Localization>().SelectedIndex(), language);
    EXPECT_EQ(w.engine.ErrorCount(), 0);
}

TEST_F(Services, MoneyVaultMusicStartsOnlyWhenComingFromTheGoldVault) {
    SceneLoadManager& loader = *manager->SceneLoadManager();
    // Comes from Street, so the music must stay off although the destination is the right one.
    loader.LoadScene("MoneyVault_PC");
    EXPECT_FALSE(Audio()._isPlayingMusic);
    w.Step();
    loader.LoadScene("GoldVault_PC");
    w.Step();
    EXPECT_FALSE(Audio()._isPlayingMusic);
    loader.LoadScene("MoneyVault_PC");
    // The old scene is still active while the music already plays: the choice is made inside
    // LoadScene, from the scene being left, before the switch happens.
    EXPECT_EQ(vb::Scenes::ActiveName(), "GoldVault_PC");
    EXPECT_TRUE(Audio()._isPlayingMusic);
    EXPECT_EQ(MusicClip().name, "music/2");
    w.Step();
    EXPECT_EQ(vb::Scenes::ActiveName(), "MoneyVault_PC");
    EXPECT_TRUE(Audio()._audioSourceMusic->IsPlaying());  // music goes on across the load
}

TEST_F(Services, MusicRestartsStopsOnlyWhenPlayingAndPauseToggles) {
    Audio().StopBackgroundMusic();  // nothing plays: nothing happens
    EXPECT_FALSE(Audio()._isPlayingMusic);
    Audio().PlayBackgroundMusic(1);
    w.StepSeconds(0.5);
    const double before = Audio()._audioSourceMusic->Time();
    // Well under the 0.5 s stepped, to leave slack for when playback begins; it only has to be
    // clearly above zero for the restart check to mean something.
    EXPECT_GT(before, 0.3);
    Audio().PlayBackgroundMusic(1);  // the same index starts over
    EXPECT_LT(Audio()._audioSourceMusic->Time(), before);
    EXPECT_TRUE(Audio()._audioSourceMusic->loop);

    // One call pauses and the next resumes. The flag and the source must change together, since
    // the flag decides which of the two comes next.
    Audio().PauseAndUnpauseBackgroundMusic();
    EXPECT_FALSE(Audio()._isPlayingMusic);
    EXPECT_TRUE(Audio()._audioSourceMusic->IsPaused());
    Audio().PauseAndUnpauseBackgroundMusic();
    EXPECT_TRUE(Audio()._isPlayingMusic);
    EXPECT_TRUE(Audio()._audioSourceMusic->IsPlaying());
    Audio().UpdateMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(Audio()._audioSourceMusic->volume, 0.25f);
}

TEST_F(Services, EffectsTakeTheEffectVolumeOfTheMomentTheyArePlayed) {
    auto& source = w.Make("Gun").AddComponent<AudioSource>();
    // Effects read their volume from the live save record, and no Save() is needed.
    SaveSystem::LocalData().sfxVolume = 0.4f;
    Audio().PlaySoundEffects(source, Fx::AK47Shot);
    EXPECT_EQ(source.clip.name, "fx/6");
    EXPECT_FLOAT_EQ(source.volume, 0.4f);
    EXPECT_TRUE(source.IsPlaying());
    // Changes the setting while the shot still plays; only the next PlaySoundEffects call picks up
    // 0.9.
    SaveSystem::LocalData().sfxVolume = 0.9f;
    EXPECT_FLOAT_EQ(source.volume, 0.4f);  // the playing effect keeps its volume
    Audio().PlaySoundEffects(source, Fx::Dash);  // the same source: the dash cuts the shot
    EXPECT_EQ(source.clip.name, "fx/53");
    EXPECT_FLOAT_EQ(source.volume, 0.9f);
    Audio().StopSoundEffects(source, Fx::Dash);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Services, PoolsAreMadeOnceAndHandOutTheFirstInactiveObject) {
    auto& pool = w.Make("Pool").AddComponent<PoolingManager>();
    EXPECT_EQ(PoolingManager::instance(), &pool);
    std::vector<Ref<GameObject>> bullets;
    pool.ObjectPooling(bullets, TemplateRef{"TestBullet"}, 5);
    ASSERT_EQ(bullets.size(), 5u);
    for (const auto& b : bullets) {
        EXPECT_FALSE(b->ActiveSelf());
        EXPECT_EQ(b->transform().Position(), Vec2(2, 3));  // the template's own placement
        EXPECT_EQ(b->Parent(), nullptr);
    }
    // Activating an object is what marks it as taken, so each round gets the next one; had they
    // stayed inactive, all five calls would return the first.
    for (int i = 0; i < 5; ++i) pool.GetPooledObjects(bullets)->SetActive(true);
    // An exhausted pool returns null and does not grow, so callers have to check.
    EXPECT_EQ(pool.GetPooledObjects(bullets), nullptr);
    bullets[3]->SetActive(false);
    EXPECT_EQ(pool.GetPooledObjects(bullets), bullets[3].Get());
    // Filling the same vector again replaces its contents: 2 objects, not 5 + 2.
    pool.ObjectPooling(bullets, TemplateRef{"TestBullet"}, 2);
    EXPECT_EQ(bullets.size(), 2u);
}

TEST_F(Services, TheScreenTransitionPausesInRealTimeUnlessACutsceneRuns) {
    auto& level = w.Make("Level").AddComponent<FakeLevel>();
    LoadingManager& loading = *manager->LoadingManager();
    loading.StartScreenTransition();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(level.canPause);
    // The pause lasts about one second, bracketed here by 0.9 s and 1.1 s. It has to be measured
    // in real time, because at time scale 0 game time never advances and the pause would never
    // end.
    w.StepSeconds(0.9);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    w.StepSeconds(0.2);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(level.canPause);

    level.cutscene = true;
    // Both values differ from what a finished transition leaves behind (time scale 1, pausing
    // allowed), so any interference during the cutscene would show.
    level.canPause = false;
    Time::SetTimeScale(0.5f);
    loading.StartScreenTransition();
    w.StepSeconds(1.2);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FALSE(level.canPause);
}

TEST_F(Services, HapticsReachTheHapticsLayer) {
    auto& haptics = w.Make("Haptics").AddComponent<HapticFeedbackManager>();
    haptics.MediumFeedback();
    haptics.HandheldVibrate();
    // Both requests are expected in the order they were made.
    EXPECT_EQ(w.engine.GetSystem<Haptics>().Played(),
              (std::vector<HapticKind>{HapticKind::MediumImpact, HapticKind::Vibrate}));
}

}  // namespace
}  // namespace vb::test
