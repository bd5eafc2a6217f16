// Scenes made ready ahead: the preloader, the engine's preparation, and the pieces it makes a
// little at a time (sound clips, navigation meshes), each the same as made at once.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstring>

#include "TestWorld.hpp"
#include "platform/Dump.hpp"
#include "platform/Preloader.hpp"
#include "platform/SceneFile.hpp"
#include "platform/audio/SoundBank.hpp"
#include "platform/navigation/NavAgent.hpp"
#include "platform/navigation/NavMeshData.hpp"
#include "player/PlayerController.hpp"
#include "services/SaveSystem.hpp"

namespace vb::test {
namespace {

// The game as the menu leaves it: its services kept, a fresh save.
struct Game {
    explicit Game(const std::string& name) : saves(TestFolder(name)) {
        SaveSystem::SetSaveFolder(saves);
        Instantiate(TemplateRef{"GameManager"});
        w.engine.LoadSceneNow("Menu");
    }
    ~Game() { SaveSystem::SetSaveFolder({}); }
    const std::filesystem::path saves;
    TestWorld w{3};
};

// A floor prepared behind the menu comes out as a floor loaded at once: the same objects,
// fields, places and sounds, frame for frame. Meanwhile nothing of it is found or runs, and
// the work is spread over frames.
TEST(ScenePreparation, APreparedFloorLoadsAsAFloorLoadedAtOnce) {
    // The floor loaded a second after the menu, made ready meanwhile or not.
    const auto play = [](bool prepare, int* frames) {
        Game game(prepare ? "prepared" : "direct");
        game.w.Step();  // the menu's own preloader sets to work
        if (prepare) game.w.engine.PrepareScene("DeathRow_PC");
        for (int f = 0; f < 60; ++f) {
            game.w.Step();
            if (!game.w.engine.PreparationDone()) ++*frames;
            EXPECT_EQ(Scenes::ActiveName(), "Menu");
        }
        // Nothing of the floor is found or runs before its load.
        EXPECT_TRUE(FindObjectsOfType<NavAgent>().empty());
        const std::string* preparing = game.w.engine.PreparingScene();
        EXPECT_EQ(preparing && *preparing == "DeathRow_PC", prepare);
        EXPECT_TRUE(game.w.engine.PreparationDone());
        game.w.engine.LoadScene("DeathRow_PC");
        game.w.Step(30);
        EXPECT_EQ(game.w.engine.PreparingScene(), nullptr);
        return DumpWorld(game.w.engine);
    };
    int frames = 0, none = 0;
    const Json prepared = play(true, &frames);
    const Json direct = play(false, &none);
    EXPECT_GT(frames, 1) << "the mesh and the music take more than one frame's share";
    EXPECT_EQ(prepared["scene"], "DeathRow_PC");
    EXPECT_EQ(prepared, direct);
}

// The preloader prepares the first scene it names, with its clips, then reads the other
// scenes' files; what cannot be read is left to the load that needs it, without a word.
TEST(Preloader, PreparesItsFirstSceneThenReadsTheOthersAndPassesOverWhatIsMissing) {
    Game game("preloader");
    auto& preloader = game.w.Make("Preloader").AddComponent<Preloader>();
    preloader.clips = {AudioClip{"music/2"}};
    preloader.scenes = {"CutsceneFinal", "NoSuchScene"};
    game.w.Step();
    EXPECT_FALSE(preloader.Done());
    ASSERT_NE(game.w.engine.PreparingScene(), nullptr);
    EXPECT_EQ(*game.w.engine.PreparingScene(), "CutsceneFinal");
    for (int i = 0; i < 600 && !preloader.Done(); ++i) game.w.Step();
    EXPECT_TRUE(preloader.Done());
    EXPECT_TRUE(SoundBank::Prepare("music/2", 0.0));  // made: ready at once

    // A scene that cannot be built is prepared as nothing, and its load reports it as ever.
    game.w.engine.PrepareScene("NoSuchScene");
    game.w.Step(3);
    EXPECT_TRUE(game.w.engine.PreparationDone());
    game.w.engine.LoadScene("NoSuchScene");
    {
        ExpectLoggedError expect("NoSuchScene");
        game.w.Step();
    }
    EXPECT_EQ(Scenes::ActiveName(), "Menu");
}

// A clip made a few notes at a time has exactly the samples of one made at once.
TEST(ScenePreparation, AClipMadeInSlicesIsTheClipMadeAtOnce) {
    for (const char* name : {"video/opening", "music/5", "fx/13"}) {
        SCOPED_TRACE(name);
        const Json& recipe = Assets::ReadJson(std::string("audio/") + name + ".json");
        Synthesis slices(recipe, name);
        int calls = 1;
        while (!slices.Advance(0.0)) ++calls;
        const Pcm sliced = slices.Finish(), whole = Synthesise(recipe, name);
        EXPECT_GT(calls, 1);
        ASSERT_EQ(sliced.samples.size(), whole.samples.size());
        EXPECT_EQ(sliced.samples, whole.samples);
        EXPECT_EQ(sliced.loops, whole.loops);
    }
}

// A mesh built a stage at a time is the mesh built at once, byte for byte.
TEST(ScenePreparation, AMeshBuiltInStagesIsTheMeshBuiltAtOnce) {
    const Json& scene = Assets::ReadJson("scenes/MoneyVault.json");
    const TileMap map = SceneFile::ParseTileMap(scene["tilemap"], "MoneyVault");
    const std::unique_ptr<NavMeshData> whole = NavMeshData::Build(map, {});
    NavMeshBuilder builder({&map, 1}, {});
    int stages = 1;
    while (!builder.Step()) ++stages;
    const std::unique_ptr<NavMeshData> staged = builder.Take();
    ASSERT_TRUE(whole && staged);
    EXPECT_GT(stages, 5);
    const dtMeshTile* a = static_cast<const dtNavMesh&>(whole->Mesh()).getTile(0);
    const dtMeshTile* b = static_cast<const dtNavMesh&>(staged->Mesh()).getTile(0);
    ASSERT_EQ(a->dataSize, b->dataSize);
    EXPECT_EQ(std::memcmp(a->data, b->data, static_cast<std::size_t>(a->dataSize)), 0);
}

}  // namespace
}  // namespace vb::test
