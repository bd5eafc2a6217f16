#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Refusal.hpp"
#include "platform/Assets.hpp"
#include "platform/audio/SoundBank.hpp"
#include "platform/audio/Synth.hpp"

namespace vb {
namespace {

using Json = nlohmann::json;

constexpr int kEffects = 69;  // effect indices 0 to 68
constexpr int kMusic = 5;     // music indices 0 to 4

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double e = 0;
    for (std::size_t i = from; i < to; ++i) e += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(e / static_cast<double>(to - from)) : 0.0;
}

int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int z = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++z;
    return z;
}

// A cheap picture of how a clip sounds: its length, its loudness over eight
// parts of it, and how bright (crossings per second) each part is.
std::vector<double> Fingerprint(const Pcm& pcm) {
    constexpr int kParts = 8;
    const std::size_t n = pcm.samples.size();
    std::vector<double> loud, bright;
    for (int p = 0; p < kParts; ++p) {
        const std::size_t a = n * p / kParts, b = n * (p + 1) / kParts;
        loud.push_back(Rms(pcm.samples, a, b));
        const double seconds = static_cast<double>(b - a) / pcm.sampleRate;
        bright.push_back(std::log2(1 + ZeroCrossings(pcm.samples, a, b) / seconds / 100.0) / 3);
    }
    const double top = *std::max_element(loud.begin(), loud.end());
    std::vector<double> fp = {std::log2(pcm.Seconds())};
    for (const double l : loud) fp.push_back(l / top);
    fp.insert(fp.end(), bright.begin(), bright.end());
    return fp;
}

double Distance(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0;
    for (std::size_t i = 0; i < a.size(); ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(d);
}

TEST(SoundRecipes, EveryEffectAndMusicIndexSynthesisesToSound) {
    std::vector<std::string> names;
    for (int i = 0; i < kEffects; ++i) names.push_back("fx/" + std::to_string(i));
    for (int i = 0; i < kMusic; ++i) names.push_back("music/" + std::to_string(i));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SoundBank::Exists(name));
        const Pcm& pcm = SoundBank::Get(name)->pcm;
        ASSERT_GT(pcm.samples.size(), 0u);
        const float peak =
            std::abs(*std::max_element(pcm.samples.begin(), pcm.samples.end(),
                                       [](float a, float b) { return std::abs(a) < std::abs(b); }));
        // Mixed by loudness: a full square wave peaks lowest, near 0.2.
        EXPECT_GT(peak, 0.15f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(Rms(pcm.samples, 0, pcm.samples.size()), 0.02);
        EXPECT_EQ(pcm.loops, name.starts_with("music/"));
    }
}

// How loud a clip sounds: the RMS of its loudest tenth of a second. A short
// blip and a long hum of the same level read the same.
double Loudness(const Pcm& pcm) {
    const std::size_t window = static_cast<std::size_t>(pcm.sampleRate / 10);
    const std::size_t n = pcm.samples.size();
    if (n <= window) return Rms(pcm.samples, 0, n);
    double loudest = 0;
    for (std::size_t a = 0; a + window <= n; a += window / 4)
        loudest = std::max(loudest, Rms(pcm.samples, a, a + window));
    return loudest;
}

float Peak(const Pcm& pcm) {
    float peak = 0;
    for (const float s : pcm.samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// Every effect plays over the music at the same volume settings: none may
// clip or drown the music, and none may vanish under it.
TEST(SoundRecipes, EffectsAndMusicAreMixedToEvenLevelsWithoutClipping) {
    std::vector<double> music;
    for (int i = 0; i < kMusic; ++i) {
        const Pcm& pcm = SoundBank::Get("music/" + std::to_string(i))->pcm;
        EXPECT_LT(Peak(pcm), 0.95f) << "music/" << i;
        music.push_back(Loudness(pcm));
    }
    const auto [quietest, loudest] = std::minmax_element(music.begin(), music.end());
    EXPECT_LT(*loudest / *quietest, 1.5) << "the tunes of the levels differ in loudness";
    const double bed = (*quietest + *loudest) / 2;
    for (int i = 0; i < kEffects; ++i) {
        const std::string name = "fx/" + std::to_string(i);
        const Pcm& pcm = SoundBank::Get(name)->pcm;
        EXPECT_LT(Peak(pcm), 0.95f) << name << " clips";
        EXPECT_LT(Loudness(pcm), bed * 1.5) << name << " drowns the music";
        EXPECT_GT(Loudness(pcm), bed * 0.5) << name << " vanishes under the music";
    }
}

TEST(SoundRecipes, NoTwoEffectsSoundAlike) {
    std::vector<std::vector<double>> prints;
    for (int i = 0; i < kEffects; ++i)
        prints.push_back(Fingerprint(SoundBank::Get("fx/" + std::to_string(i))->pcm));
    // A clip pitched up a semitone or stretched by a few percent lands well
    // inside this distance; different sounds sit far outside it.
    constexpr double kApart = 0.2;
    for (int a = 0; a < kEffects; ++a)
        for (int b = a + 1; b < kEffects; ++b)
            EXPECT_GT(Distance(prints[a], prints[b]), kApart)
                << "fx/" << a << " and fx/" << b << " sound too much alike";
}

TEST(SoundRecipes, MusicLastsWholeBarsAndHasNoJumpAtTheSeam) {
    for (int i = 0; i < kMusic; ++i) {
        const std::string name = "music/" + std::to_string(i);
        SCOPED_TRACE(name);
        const Json& recipe = Assets::ReadJson("audio/" + name + ".json");
        const Pcm& pcm = SoundBank::Get(name)->pcm;
        const double bars = recipe.at("bars").get<double>();
        const double seconds =
            bars * recipe.value("beatsPerBar", 4.0) * 60.0 / recipe.at("tempo").get<double>();
        EXPECT_EQ(pcm.samples.size(),
                  static_cast<std::size_t>(std::llround(seconds * pcm.sampleRate)));

        // Across the seam the wave moves no more than it does between the
        // samples of the tune itself.
        const auto& s = pcm.samples;
        std::vector<float> steps;
        for (std::size_t k = 1; k < s.size(); ++k) steps.push_back(std::abs(s[k] - s[k - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float usual = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(s.front() - s.back()), usual) << "a click where the loop starts over";
    }
}

TEST(Synth, ANoteRingingPastTheEndOfALoopWrapsToItsStart) {
    const Json loop = Json::parse(R"({"length": 1, "loop": true, "layers": [
        {"wave": "sine", "freq": 220, "at": 0.8, "duration": 0.5}]})");
    const Pcm pcm = Synthesise(loop, "wrap");
    ASSERT_EQ(pcm.samples.size(), 44100u);
    // The note's last 0.3 s sound at the start of the clip, not cut off at the end.
    EXPECT_GT(Rms(pcm.samples, 0, 4410), 0.1);
    EXPECT_NEAR(Rms(pcm.samples, 22050, 30870), 0.0, 1e-9) << "silence in the middle";
    const Json once = Json::parse(R"({"length": 1, "layers": [
        {"wave": "sine", "freq": 220, "at": 0.8, "duration": 0.5}]})");
    EXPECT_NEAR(Rms(Synthesise(once, "once").samples, 0, 4410), 0.0, 1e-9);
}

TEST(Synth, PitchesNotesAndTimingComeOutAsWritten) {
    EXPECT_DOUBLE_EQ(NoteFrequency("A4"), 440.0);
    EXPECT_NEAR(NoteFrequency("C4"), 261.626, 0.01);
    EXPECT_NEAR(NoteFrequency("C#5"), 554.365, 0.01);
    EXPECT_NEAR(NoteFrequency("Bb3"), 233.082, 0.01);

    // A tune at 120 bpm: two beats of A4, a beat of rest, a beat of A5.
    const Json tune = Json::parse(R"({"tempo": 120, "gain": 1, "layers": [
        {"wave": "sine", "notes": "A4 - . A5", "step": 1, "env": [0.001, 0, 1, 0.003]}]})");
    const Pcm pcm = Synthesise(tune, "tune");
    const auto second = [](double t) { return static_cast<std::size_t>(t * 44100); };
    EXPECT_NEAR(ZeroCrossings(pcm.samples, second(0.1), second(0.9)) / 0.8, 880, 5);
    EXPECT_NEAR(Rms(pcm.samples, second(1.05), second(1.45)), 0.0, 1e-6);
    EXPECT_NEAR(ZeroCrossings(pcm.samples, second(1.6), second(1.9)) / 0.3, 1760, 10);
    EXPECT_NEAR(pcm.Seconds(), 2.003, 0.002);
    EXPECT_TRUE(pcm.samples == Synthesise(tune, "again").samples)
        << "the same recipe, the same sound";
}

TEST(Synth, BadRecipesAreRefusedWithTheFileAndThePlace) {
    const struct {
        const char* recipe;
        const char* says;
    } cases[] = {
        {R"({"layers": [{"wave": "kazoo", "freq": 1}]})", "\"wave\""},
        {R"({"layers": [{"wave": "sine", "notes": "A4 H2"}]})", "\"H2\""},
        {R"({"layers": [{"wave": "sine"}]})", "\"freq\" or \"notes\""},
        {R"({"layers": [{"wave": "sine", "freq": 1, "volume": 2}]})", "\"volume\""},
        {R"({"loop": true, "layers": [{"wave": "noise"}]})", "looping clip needs"},
        {R"({"layers": []})", "\"layers\""},
        {R"({"tempo": 100, "bars": 1.5, "layers": [{"wave": "noise"}]})", "\"bars\""},
        {R"({"layers": [{"wave": "noise", "env": [0.1, 0.1, 0.5]}]})", "\"env\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        const std::string what = test::ExpectRefused<AssetError>(
            [&] { Synthesise(Json::parse(c.recipe), "bad.json"); }, {c.says}, c.recipe);
        EXPECT_TRUE(what.starts_with("bad.json")) << what;
    }
}

}  // namespace
}  // namespace vb
