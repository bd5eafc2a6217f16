/*
 * Checks that the places which must agree about sound effects do: the kSoundEffects table in the
 * code, the clip list in the GameManager template, the comments in the clip recipes and the calls
 * in the cutscene timelines. The first tests compare these as data, read from the real asset
 * files, so a change to one side alone fails here. The last test builds a small world and plays an
 * effect by name through a CutsceneSound, which sets the clip on the AudioSource beside it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ServicesWorld.hpp"
#include "StrictLog.hpp"
#include "platform/Assets.hpp"
#include "services/SoundEffects.hpp"
#include "world/levels/CutsceneSound.hpp"

namespace vb::test {
namespace {

const nlohmann::json& TemplateEffectList() {
    const nlohmann::json& manager = Assets::ReadJson("templates/GameManager.json");
    // Looks at the direct children only and takes the first AudioManager found. When there is none
    // it throws, so the test stops with a clear message.
    for (const auto& child : manager["children"])
        for (const auto& component : child["components"])
            if (component["type"] == "AudioManager") return component["_listAudioFX"];
    throw std::runtime_error("the GameManager template has no AudioManager");
}

// What a recipe says it is: its comment up to the colon.
std::string RecipeHeading(const std::string& clip) {
    const std::string comment = Assets::ReadJson("audio/" + clip + ".json")["comment"];
    // "Door: a short creak" would give "Door". Without a colon, find returns npos and substr keeps
    // the whole comment.
    return comment.substr(0, comment.find(':'));
}

// Moving, dropping or inserting a clip in the template would make the code's
// names play other sounds: each position must hold the clip its name means.
TEST(SoundEffects, TheGameManagersListHoldsEachNamedEffectAtItsPosition) {
    const nlohmann::json& list = TemplateEffectList();
    // The sizes must agree before the loop, because indexing a const JSON array past its end is
    // not checked.
    ASSERT_EQ(list.size(), std::size(kSoundEffects));
    for (const SoundEffect& effect : kSoundEffects) {
        SCOPED_TRACE(std::string(effect.name));
        const std::string clip = list[static_cast<std::size_t>(Index(effect.fx))];
        // The clip at each position is held against two sources, the name the code gives for the
        // effect and the heading in the clip's own recipe, so swapping two clips is noticed.
        EXPECT_EQ(clip, ClipOf(effect.fx));
        EXPECT_EQ(RecipeHeading(clip), effect.what);
    }
}

TEST(SoundEffects, EachNameIsFoundAndOnlyOnce) {
    std::set<std::string_view> names;
    for (const SoundEffect& effect : kSoundEffects) {
        // insert reports false for a name already in the set, which is how a duplicate shows.
        EXPECT_TRUE(names.insert(effect.name).second) << effect.name;
        EXPECT_EQ(EffectNamed(effect.name), effect.fx) << effect.name;
    }
    // "Alarm" is a real name, so this shows that case matters.
    EXPECT_EQ(EffectNamed("alarm"), std::nullopt);
    EXPECT_EQ(EffectNamed(""), std::nullopt);
}

// The cutscenes name their sounds too; a misspelt one would be silent.
TEST(SoundEffects, EveryCutsceneSoundNamesAnEffect) {
    // Counted so that the test cannot pass by finding nothing to check, as it would if the track
    // type or call were renamed in the timelines.
    int calls = 0;
    for (const auto& file : std::filesystem::directory_iterator(Assets::Path("timelines"))) {
        const nlohmann::json& timeline =
            Assets::ReadJson("timelines/" + file.path().filename().string());
        for (const auto& track : timeline["tracks"]) {
            if (track["type"] != "Signal") continue;
            for (const auto& key : track["keys"]) {
                if (key["call"] != "PlayEffect") continue;
                ++calls;
                const nlohmann::json& effect = key["argument"];
                // Stops here because get on a value that is not a string would throw without
                // naming the file.
                ASSERT_TRUE(effect.is_string()) << file.path() << ": " << effect;
                EXPECT_TRUE(EffectNamed(effect.get<std::string>()))
                    << file.path() << ": " << effect;
            }
        }
    }
    EXPECT_GT(calls, 0);
}

TEST(SoundEffects, ACutsceneSoundPlaysTheNamedEffectAndRefusesAnUnknownOne) {
    ServicesWorld world{"sound-effects"};
    GameObject& speaker = world.w.Make("Speaker");
    auto& source = speaker.AddComponent<AudioSource>();
    auto& sound = speaker.AddComponent<CutsceneSound>();

    ASSERT_TRUE(CallOperation(sound, "PlayEffect", "Alarm"));
    EXPECT_EQ(source.clip.name, ClipOf(Fx::Alarm));
    EXPECT_TRUE(source.IsPlaying());

    source.Stop();
    {
        // The scope limits the expected error to the one misspelt call.
        ExpectLoggedError error("no sound effect named \"Alarms\"");
        CallOperation(sound, "PlayEffect", "Alarms");
    }
    EXPECT_FALSE(source.IsPlaying());
    // The source was stopped first, so silence plus the unchanged clip shows that the refused name
    // touched nothing.
    EXPECT_EQ(source.clip.name, ClipOf(Fx::Alarm));
}

}  // namespace
}  // namespace vb::test
