/*
 * Turns a JSON sound recipe into mono PCM samples. The Synthesis constructor checks the recipe and
 * flattens it, layer by layer, into voices holding plain lists of notes in seconds, then allocates
 * the mix buffer. Advance carries that state through its phases: notes are added into the mix, the
 * peak and loudest stretch are measured, and the scaled samples are written out. Finish runs
 * whatever phases are left and hands over the clip, and Synthesise does it all in one go. Parsing
 * problems leave through RecipeError, which puts the recipe's place in front of the message.
 */
#include "platform/audio/Synth.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/Assets.hpp"

namespace vb {
namespace {

using Json = nlohmann::json;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMinAttack = 0.001;   // no voice starts with a click
constexpr double kMinRelease = 0.003;  // nor ends with one
// Bounds the whole clip, and also the start and hold of a single note and the env values, so that
// neither the buffer nor the work per note can run away.
constexpr double kMaxClipSeconds = 120;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One note after tunes, passes and repeats have been expanded. Times are already in seconds,
// whatever the tempo; the release follows the hold and is kept in the Voice.
struct Note {
    double start = 0;  // seconds
    double hold = 0;   // seconds before the release
    double freq = 0;   // Hz; 0 for noise means a new value every sample
    double gain = 1;
    std::uint32_t seed = 1;
};

// One layer's sound settings, shared by its notes. The initial values are what a recipe gets when
// it leaves a key out.
struct Voice {
    Wave wave = Wave::Sine;
    double duty = 0.5;
    double bend = 0;
    double vibratoRate = 0, vibratoDepth = 0;
    double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;
    // Hz; 0 leaves the filter out of RenderNote altogether.
    double lowpass = 0, lowpassTo = 0, highpass = 0;
    std::vector<Note> notes;
};

// Carries the place in the recipe through the parsing helpers. Fail never returns, so helpers with
// a result can end in it without a return statement.
class RecipeError {
  public:
    explicit RecipeError(std::string where) : where_(std::move(where)) {}
    [[noreturn]] void Fail(const std::string& problem) const {
        throw AssetError(where_ + ": " + problem);
    }

  private:
    std::string where_;
};

// The fallback is for an absent key alone: a key that is present with another type, null included,
// is an error.
double Number(const Json& j, const char* key, double fallback, const RecipeError& err) {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) err.Fail(std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

double Pitch(const Json& j, const RecipeError& err) {
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) {
        try {
            // NoteFrequency knows nothing of recipes and throws invalid_argument; it is turned
            // into an AssetError here so that the message names the layer.
            return NoteFrequency(j.get<std::string>());
        } catch (const std::invalid_argument& e) {
            err.Fail(e.what());
        }
    }
    err.Fail("a pitch is a number of Hz or a note name such as \"A4\"");
}

Wave WaveNamed(const Json& j, const RecipeError& err) {
    static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                          {"square", Wave::Square},
                                                          {"saw", Wave::Saw},
                                                          {"triangle", Wave::Triangle},
                                                          {"noise", Wave::Noise}};
    if (j.is_string())
        for (const auto& [name, wave] : kWaves)
            if (j.get<std::string>() == name) return wave;
    err.Fail("\"wave\" must be sine, square, saw, triangle or noise");
}

// Timing of one recipe: seconds per unit of note time (a beat with a tempo).
struct Timing {
    double unit = 1.0;
    bool loop = false;
    // Set from "length", or from "bars" with a tempo. While it stays negative, the Synthesis
    // constructor derives the length from the notes.
    double length = -1;  // seconds; negative: up to the last note
};

// Works in two stages: first one pass of the tune at time 0, then copies of that pass for "times"
// and "repeat", shifted by "at". Limits are checked before the copies are made.
std::vector<Note> LayerNotes(const Json& layer, const Timing& timing, double baseFreq,
                             std::uint32_t seed, const RecipeError& err) {
    const double at = Number(layer, "at", 0, err) * timing.unit;
    const double gain = Number(layer, "gain", 1, err);
    const bool hasDuration = layer.contains("duration");
    // The division cancels the multiplication, so the default is 0.1 seconds at any tempo. At 120
    // beats per minute the unit is 0.5: 0.1 / 0.5 = 0.2 beats, times 0.5 = 0.1 seconds. A duration
    // given in the recipe does scale with the tempo.
    const double duration = Number(layer, "duration", 0.1 / timing.unit, err) * timing.unit;

    // One pass of the layer's tune (or its single note), from time 0.
    std::vector<Note> pass;
    double passLength = duration;
    if (const auto it = layer.find("notes"); it != layer.end()) {
        if (!it->is_string()) err.Fail("\"notes\" must be a string of note names");
        const double step = Number(layer, "step", 0.25, err) * timing.unit;
        if (step <= 0) err.Fail("\"step\" must be above 0");
        std::istringstream tokens(it->get<std::string>());
        std::string token;
        int index = 0;
        bool holding = false;  // "-" may extend the note before
        for (; tokens >> token; ++index) {
            // Rests and holds count in index too, so they take up time. "C4 . E4" with a step of
            // 0.25 seconds puts E4 at 0.5.
            const double start = index * step;
            if (token == "-") {
                // With a step of 0.25 seconds, "C4 - -" holds for 0.75. With a "duration" given,
                // the extra steps are added to that instead.
                if (holding) pass.back().hold += step;
                continue;
            }
            // Cleared before the rest is handled, so a "-" after "." lengthens nothing and is
            // simply more silence.
            holding = false;
            if (token == ".") continue;
            double freq = baseFreq;
            if (token != "x") {
                try {
                    freq = NoteFrequency(token);
                } catch (const std::invalid_argument& e) {
                    err.Fail(e.what());
                }
            }
            pass.push_back({start, hasDuration ? duration : step, freq, gain, seed});
            holding = true;
        }
        if (index == 0) err.Fail("\"notes\" is empty");
        // Counted in tokens, not by the last note's end, so trailing rests keep their place when
        // the tune plays again. It is above 0 here, which the division by it below relies on.
        passLength = index * step;
    } else {
        pass.push_back({0, duration, baseFreq, gain, seed});
    }

    // A clip lasts at most two minutes: no layer needs more notes than this, and a tiny step
    // or a huge count would otherwise make billions of them before the length is checked.
    constexpr double kMaxNotes = 100000;
    int times = 1;
    if (const auto it = layer.find("times"); it != layer.end()) {
        // The type is checked first, and the range on 64 bits, so the narrowing to int below
        // cannot change the value.
        if (!it->is_number_integer() || it->get<std::int64_t>() < 1 ||
            it->get<std::int64_t>() > static_cast<std::int64_t>(kMaxNotes))
            err.Fail("\"times\" must be a whole number from 1 to 100000");
        times = it->get<int>();
    } else if (timing.loop && layer.contains("notes") && timing.length > at) {
        // Rounds up so that the tune covers the loop to its end: an 8 second loop with a 3 second
        // tune takes 3 passes, the last wrapping over the start. The small subtraction keeps a
        // quotient a hair above 4 through rounding from becoming 5, which would double the
        // opening.
        const double passes = std::ceil((timing.length - at) / passLength - 1e-9);
        // Written as a negated comparison so that NaN fails as well, before the cast to int.
        if (!(passes <= kMaxNotes)) err.Fail("the loop repeats the layer more than 100000 times");
        times = std::max(1, static_cast<int>(passes));
    }

    int count = 1;
    double every = 0, pitchStep = 0, gainStep = 1;
    if (const auto it = layer.find("repeat"); it != layer.end()) {
        if (!it->is_object()) err.Fail("\"repeat\" must be {\"count\", \"every\", ...}");
        for (const auto& [key, _] : it->items())
            if (key != "count" && key != "every" && key != "pitchStep" && key != "gainStep")
                err.Fail("unknown key \"" + key + "\" in \"repeat\"");
        const double repeats = Number(*it, "count", 1, err);
        every = Number(*it, "every", 0, err) * timing.unit;
        pitchStep = Number(*it, "pitchStep", 0, err);
        gainStep = Number(*it, "gainStep", 1, err);
        if (!(repeats >= 1 && repeats <= 256)) err.Fail("\"repeat\" count must be from 1 to 256");
        count = static_cast<int>(repeats);
    }
    // Starting the product in double keeps it from overflowing: 100000 times and 256 repeats are
    // each allowed, but their int product could wrap once the pass has many notes.
    if (static_cast<double>(pass.size()) * times * count > kMaxNotes)
        err.Fail("the layer makes more than 100000 notes");

    std::vector<Note> notes;
    std::uint32_t n = 0;
    for (int r = 0; r < count; ++r) {
        // Twelve semitones double the frequency. A pitchStep of 12 gives factors 1, 2, 4 for the
        // first three repeats, and a gainStep of 0.5 gives levels 1, 0.5, 0.25.
        const double pitch = std::exp2(r * pitchStep / 12.0);
        const double level = std::pow(gainStep, r);
        for (int t = 0; t < times; ++t) {
            for (const Note& p : pass) {
                Note note = p;
                note.start = at + r * every + t * passLength + p.start;
                note.freq *= pitch;
                note.gain *= level;
                // The count goes up with each note of the layer, so repeated noise hits do not
                // sound like copies. The unsigned arithmetic wraps by definition, which keeps the
                // result the same on every platform.
                note.seed = seed * 2654435761u + 7919u * ++n;
                // Rendering a note costs its length, whatever the clip's: none may outlast a clip.
                if (!(note.start <= kMaxClipSeconds && note.hold <= kMaxClipSeconds))
                    err.Fail("a note lies past the 120 seconds a clip may last");
                notes.push_back(note);
            }
        }
    }
    return notes;
}

// Unknown keys are refused, so a misspelt setting is reported instead of quietly falling back to
// its default. A new layer key must be added to this set as well as read below.
Voice ParseLayer(const Json& layer, const Timing& timing, std::uint32_t index,
                 const RecipeError& err) {
    static const std::set<std::string> kKeys = {
        "wave",  "freq",     "bend",  "duty",    "vibrato",   "gain",
        "at",    "duration", "env",   "lowpass", "lowpassTo", "highpass",
        "notes", "step",     "times", "repeat",  "seed",      "comment"};
    if (!layer.is_object()) err.Fail("a layer must be an object");
    for (const auto& [key, _] : layer.items())
        if (!kKeys.count(key)) err.Fail("unknown key \"" + key + "\"");

    Voice v;
    v.wave = WaveNamed(layer.value("wave", Json("")), err);
    double baseFreq = 0;
    if (const auto it = layer.find("freq"); it != layer.end()) baseFreq = Pitch(*it, err);
    // Noise may go without a pitch, since 0 has a meaning there, and a tune brings its own
    // pitches.
    if (v.wave != Wave::Noise && baseFreq <= 0 && !layer.contains("notes"))
        err.Fail("a tone needs \"freq\" or \"notes\"");
    // Kept away from 0 and 1, where the square would have no second level and its two edges would
    // meet.
    v.duty = std::clamp(Number(layer, "duty", 0.5, err), 0.05, 0.95);
    v.bend = Number(layer, "bend", 0, err);
    if (const auto it = layer.find("vibrato"); it != layer.end()) {
        if (!it->is_object()) err.Fail("\"vibrato\" must be {\"rate\", \"depth\"}");
        v.vibratoRate = Number(*it, "rate", 0, err);
        v.vibratoDepth = Number(*it, "depth", 0, err);
    }
    if (const auto it = layer.find("env"); it != layer.end()) {
        if (!it->is_array() || it->size() != 4)
            err.Fail("\"env\" must be [attack, decay, sustain, release]");
        for (const Json& e : *it)
            if (!e.is_number() || !(e.get<double>() >= 0 && e.get<double>() <= kMaxClipSeconds))
                err.Fail("\"env\" values must be numbers from 0 to 120");
        v.attack = (*it)[0].get<double>();
        v.decay = (*it)[1].get<double>();
        v.sustain = std::clamp((*it)[2].get<double>(), 0.0, 1.0);
        v.release = (*it)[3].get<double>();
    }
    // Besides avoiding clicks, these lower bounds keep the envelope's divisions by attack and
    // release away from zero.
    v.attack = std::max(v.attack, kMinAttack);
    v.release = std::max(v.release, kMinRelease);
    v.lowpass = Number(layer, "lowpass", 0, err);
    // Falls back to the starting cutoff, which makes the slide ratio 1: the filter stays put.
    v.lowpassTo = Number(layer, "lowpassTo", v.lowpass, err);
    v.highpass = Number(layer, "highpass", 0, err);
    // The default differs from layer to layer, so two noise layers do not play the same sequence.
    // The range check comes before the cast because converting an out-of-range double to an
    // unsigned integer is undefined.
    const double seedNumber = Number(layer, "seed", index + 1, err);
    if (!(seedNumber >= 0 && seedNumber <= 4294967295.0))
        err.Fail("\"seed\" must be a number from 0 to 4294967295");
    const auto seed = static_cast<std::uint32_t>(seedNumber);
    v.notes = LayerNotes(layer, timing, baseFreq, seed, err);
    return v;
}

// Anti-aliasing correction for the jumps of square and saw waves.
double PolyBlep(double t, double dt) {
    // Just after the jump: t is the phase since it and dt the phase per sample. The correction
    // runs from -1 at t = 0 to 0 at t = dt, so a square at phase 0 gives 1 - 1 = 0, halfway up the
    // edge.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // The sample just before the jump gets the mirror image, rising from 0 towards 1.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// An xorshift generator: a state of 0 would stay 0 for good, so the caller must start it with
// something else.
std::uint32_t NextRandom(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// Rises to 1, falls to the sustain level, then stays. With attack 0.005, decay 0.05 and sustain
// 0.7, t = 0.03 is halfway through the decay: 1 - 0.3 * 0.5 = 0.85. A decay of 0 skips that
// branch, so nothing is divided by it.
double EnvelopeBeforeRelease(const Voice& v, double t) {
    if (t < v.attack) return t / v.attack;
    t -= v.attack;
    if (t < v.decay) return 1.0 - (1.0 - v.sustain) * (t / v.decay);
    return v.sustain;
}

// Adds one note to the mix, sample by sample: oscillator, low-pass, high-pass, envelope. Phase,
// filter memory and noise state are local, so notes depend on nothing but their own settings and
// may overlap freely.
void RenderNote(const Voice& v, const Note& note, int rate, std::vector<double>& mix, bool wrap) {
    const auto total = static_cast<std::int64_t>(std::ceil((note.hold + v.release) * rate));
    const auto first = static_cast<std::int64_t>(std::llround(note.start * rate));
    const auto size = static_cast<std::int64_t>(mix.size());
    if (size == 0 || total <= 0) return;

    const double invRate = 1.0 / rate;
    // The release fades from the level actually reached. A note held for 0.0025 seconds with an
    // attack of 0.005 is released at 0.5, and starting from the sustain level instead would make a
    // jump.
    const double levelAtRelease = EnvelopeBeforeRelease(v, note.hold);
    // Multiplied in once per sample, this adds up to the whole bend over hold and release
    // together: a bend of -12 ends at half the starting frequency.
    const double bendPerSample = std::exp2(v.bend / 12.0 / static_cast<double>(total));
    const double lpRatio =
        v.lowpass > 0 ? std::pow(v.lowpassTo / v.lowpass, 1.0 / static_cast<double>(total)) : 1.0;
    const double hpCoeff = v.highpass > 0 ? 1.0 - std::exp(-kTwoPi * v.highpass * invRate) : 0.0;

    double freq = note.freq;
    double cutoff = v.lowpass;
    double lpCoeff = 0;
    double phase = 0, held = 0, lp1 = 0, lp2 = 0, hpLow = 0;
    // Setting the low bit rules out 0, the one state the generator cannot leave.
    std::uint32_t noise = note.seed | 1u;
    for (std::int64_t k = 0; k < total; ++k) {
        std::int64_t i = first + k;
        // In a looping clip the tail past the end lands at the start, where it sounds when the
        // clip comes round again. Otherwise it is cut off at the end of the buffer.
        if (wrap) {
            i %= size;
        } else if (i >= size) {
            break;
        }
        const double t = static_cast<double>(k) * invRate;
        double f = freq;
        if (v.vibratoDepth != 0)
            f *= std::exp2(v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t) / 12.0);
        // Phase per sample: 441 Hz at 44100 gives 0.01. The cap of half a cycle means phase plus
        // dt stays below 1.5, so the single subtraction further down is enough to wrap it.
        const double dt = std::min(f * invRate, 0.5);

        double s = 0;
        switch (v.wave) {
            case Wave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            // High while the phase is below duty, so it has two jumps to smooth. Its mean is 2 *
            // duty - 1, which is taken off last: a duty of 0.25 has a mean of -0.5 and ends up
            // between 1.5 and -0.5.
            case Wave::Square: {
                s = phase < v.duty ? 1.0 : -1.0;
                s += PolyBlep(phase, dt);
                // The falling edge lies at phase = duty. Shifting by 1 - duty moves it to 0, where
                // PolyBlep expects a jump, and the sign is turned because this edge goes down.
                s -= PolyBlep(std::fmod(phase + 1.0 - v.duty, 1.0), dt);
                // A narrow pulse sits off centre; centred, its envelope thumps less.
                s -= 2.0 * v.duty - 1.0;
                break;
            }
            case Wave::Saw:
                // Climbs from -1 to 1 and drops at the wrap, so the correction is subtracted.
                s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case Wave::Triangle:
                // Runs from 1 at phase 0 to -1 at 0.5 and back. It has corners but no jumps, so it
                // needs no PolyBlep.
                s = 4.0 * std::abs(phase - 0.5) - 1.0;
                break;
            case Wave::Noise:
                // Draws a new value when this step completes a cycle and holds it in between: at
                // 11025 Hz dt is 0.25, so a value lasts about four samples. The first sample must
                // draw too, or the note would open on the initial 0.
                if (f <= 0 || phase + dt >= 1.0 || k == 0)
                    held = static_cast<double>(NextRandom(noise)) / 2147483648.0 - 1.0;
                s = held;
                break;
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        freq *= bendPerSample;

        if (v.lowpass > 0) {
            // The exponential is worked out once in 32 samples, while the cutoff itself slides on
            // every sample. Sample 0 is included, so the coefficient is set before its first use.
            if ((k & 31) == 0)
                lpCoeff = 1.0 - std::exp(-kTwoPi * std::min(cutoff, 20000.0) * invRate);
            // Two one-pole stages: a gentler, less fizzy roll-off than one.
            lp1 += lpCoeff * (s - lp1);
            lp2 += lpCoeff * (lp1 - lp2);
            s = lp2;
            cutoff *= lpRatio;
        }
        if (hpCoeff > 0) {
            // Follows the low part of the signal with a one-pole low-pass; what is left after
            // subtracting it is the high part.
            hpLow += hpCoeff * (s - hpLow);
            s -= hpLow;
        }

        // The release is a straight line down to 0. The max is needed because the sample count is
        // rounded up, so the last sample may lie slightly past the end.
        const double level =
            t < note.hold ? EnvelopeBeforeRelease(v, t)
                          : levelAtRelease * std::max(0.0, 1.0 - (t - note.hold) / v.release);
        // Added, not assigned: notes and layers overlap, and the sum may go beyond 1 until the
        // final scaling.
        mix[static_cast<std::size_t>(i)] += s * level * note.gain;
    }
}

Timing ParseTiming(const Json& recipe, const RecipeError& err) {
    Timing timing;
    const double tempo = Number(recipe, "tempo", 0, err);
    if (tempo < 0) err.Fail("\"tempo\" must be above 0");
    // Seconds per beat: 60 / 120 = 0.5. Without a tempo the unit stays 1 and note times are plain
    // seconds.
    if (tempo > 0) timing.unit = 60.0 / tempo;
    if (const auto it = recipe.find("loop"); it != recipe.end()) {
        if (!it->is_boolean()) err.Fail("\"loop\" must be true or false");
        timing.loop = it->get<bool>();
    }
    // An explicit length wins over bars, and bars without a tempo are not looked at.
    if (recipe.contains("length")) {
        timing.length = Number(recipe, "length", 0, err) * timing.unit;
        if (timing.length <= 0) err.Fail("\"length\" must be above 0");
    } else if (tempo > 0 && recipe.contains("bars")) {
        const double bars = Number(recipe, "bars", 0, err);
        const double beats = Number(recipe, "beatsPerBar", 4, err);
        if (bars < 1 || bars != std::floor(bars)) err.Fail("\"bars\" must be a whole number");
        // Four bars of 4 beats at 120 beats per minute: 4 * 4 * 0.5 = 8 seconds.
        timing.length = bars * beats * timing.unit;
    }
    // The end of the last note would include its release, which is no musical loop point, so a
    // loop has to state its length.
    if (timing.loop && timing.length <= 0)
        err.Fail("a looping clip needs a \"length\", or a \"tempo\" and \"bars\"");
    return timing;
}

}  // namespace

double NoteFrequency(const std::string& name) {
    // Semitones above C, because octave numbers change at C and not at A.
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const auto bad = [&] { return std::invalid_argument("\"" + name + "\" is not a note name"); };
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw bad();
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (name[pos] == 'b') {
        --semitone;
        ++pos;
    }
    // Exactly one octave digit must come last. The size is compared first, so a name that ends at
    // its sharp or flat is refused before the digit is looked at.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') throw bad();
    // A4 gives 12 * 5 + 9 = 69, the reference for 440 Hz. A flat may reach into the octave below:
    // Cb4 is 59, the same as B3.
    const int midi = 12 * (name[pos] - '0' + 1) + semitone;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

namespace {
// What a clip is mixed to unless its recipe says otherwise (RMS of its loudest
// tenth of a second): about the level of the level music.
constexpr double kLoudness = 0.2;

}  // namespace

// Everything that must outlive one Advance call. A step's position is stored here and not in
// locals, so that work can stop after any step and go on later.
struct Synthesis::State {
    // A copy, because "gain" and "loudness" are read once the mix has been measured, possibly many
    // calls after the constructor returned.
    Json recipe;
    std::string where;
    Timing timing;
    std::vector<Voice> voices;
    Pcm pcm;
    std::vector<double> mix;
    // Rendering: the next note. Then measuring: the peak and the loudest tenth of a second,
    // scanned from `at`; then the samples written out from `at`.
    enum class Phase { Notes, Peak, Loudest, Write, Done } phase = Phase::Notes;
    // The next note to render: an index into voices and one into that voice's notes.
    std::size_t voice = 0, note = 0;
    std::size_t at = 0;
    double peak = 0, loudest = 0, scale = 0;
};

Synthesis::Synthesis(const Json& recipe, const std::string& where)
    : state_(std::make_unique<State>()) {
    static const std::set<std::string> kKeys = {"gain", "loudness",    "length", "loop",   "tempo",
                                                "bars", "beatsPerBar", "layers", "comment"};
    const RecipeError err(where);
    if (!recipe.is_object()) err.Fail("a sound recipe must be an object");
    for (const auto& [key, _] : recipe.items())
        if (!kKeys.count(key)) err.Fail("unknown key \"" + key + "\"");
    State& s = *state_;
    s.recipe = recipe;
    s.where = where;
    s.timing = ParseTiming(recipe, err);
    const auto layers = recipe.find("layers");
    if (layers == recipe.end() || !layers->is_array() || layers->empty())
        err.Fail("\"layers\" must list at least one layer");

    for (std::size_t i = 0; i < layers->size(); ++i)
        s.voices.push_back(ParseLayer((*layers)[i], s.timing, static_cast<std::uint32_t>(i),
                                      RecipeError(where + ": layer " + std::to_string(i))));

    s.pcm.loops = s.timing.loop;
    double seconds = s.timing.length;
    // The clip must hold the longest tail, not just the note that starts last. A single default
    // note gives 0.1 + 0.05 = 0.15 seconds, or 6615 samples.
    if (seconds <= 0) {
        seconds = 0;
        for (const Voice& v : s.voices)
            for (const Note& n : v.notes) seconds = std::max(seconds, n.start + n.hold + v.release);
    }
    // Checked before the buffer is allocated, which at the limit is 120 * 44100 = 5292000 doubles.
    if (seconds > kMaxClipSeconds) err.Fail("a clip may last at most 120 seconds");
    s.mix.assign(static_cast<std::size_t>(std::llround(seconds * s.pcm.sampleRate)), 0.0);
}

// Defined here, where State is complete: the unique_ptr member needs the full type to delete it.
Synthesis::~Synthesis() = default;
Synthesis::Synthesis(Synthesis&&) noexcept = default;
Synthesis& Synthesis::operator=(Synthesis&&) noexcept = default;

// The clock is read after a step, so even a budget of 0 makes progress, and a note is rendered
// whole, so a call may run over by the length of one step. Once the clip is done, further calls
// return true at once.
bool Synthesis::Advance(double seconds) {
    using Phase = State::Phase;
    State& s = *state_;
    const auto start = std::chrono::steady_clock::now();
    const auto over = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >=
               seconds;
    };
    constexpr std::size_t kChunk = 8192;  // samples between looks at the clock
    std::vector<double>& mix = s.mix;
    const std::size_t n = mix.size();
    const std::size_t window = static_cast<std::size_t>(s.pcm.sampleRate / 10);
    while (s.phase != Phase::Done) {
        switch (s.phase) {
            case Phase::Notes:
                // Voice by voice and note by note, as one pass would: the mix adds up in the
                // same order.
                if (s.voice >= s.voices.size()) {
                    s.phase = Phase::Peak;
                    s.at = 0;
                } else if (s.note >= s.voices[s.voice].notes.size()) {
                    ++s.voice;
                    s.note = 0;
                    // Moving on to the next voice renders nothing, so it goes round again without
                    // looking at the clock.
                    continue;
                } else {
                    const Voice& v = s.voices[s.voice];
                    // The index moves on before the clock check can return, so the next call
                    // starts with the following note and none is mixed twice.
                    RenderNote(v, v.notes[s.note++], s.pcm.sampleRate, mix, s.timing.loop);
                }
                break;
            // Must wait until the last note is mixed, since a later note could raise or cancel a
            // peak. An empty mix passes straight through.
            case Phase::Peak: {
                const std::size_t end = std::min(n, s.at + kChunk);
                for (; s.at < end; ++s.at) s.peak = std::max(s.peak, std::abs(mix[s.at]));
                if (s.at >= n) {
                    s.phase = Phase::Loudest;
                    s.at = 0;
                }
                break;
            }
            case Phase::Loudest: {
                // The RMS of the loudest tenth of a second, windows a quarter apart.
                const auto rms = [&](std::size_t a, std::size_t b) {
                    double e = 0;
                    for (std::size_t i = a; i < b; ++i) e += mix[i] * mix[i];
                    return b > a ? std::sqrt(e / static_cast<double>(b - a)) : 0.0;
                };
                // A clip no longer than one window is measured as a whole, over its own length.
                if (n <= window) {
                    s.loudest = rms(0, n);
                    s.at = n;
                } else {
                    // At 44100 Hz a window is 4410 samples and moves by 1102. Four of them make
                    // one step between looks at the clock.
                    for (int k = 0; k < 4 && s.at + window <= n; ++k, s.at += window / 4)
                        s.loudest = std::max(s.loudest, rms(s.at, s.at + window));
                }
                if (n <= window || s.at + window > n) {
                    const RecipeError err(s.where);
                    // The smaller of two factors wins. With the defaults, a peak of 1.6 and a
                    // loudest of 0.8 allow 0.5 and 0.25, so 0.25 is used; a click with peak 1 and
                    // loudest 0.1 allows 0.8 and 2, so the ceiling's 0.8 is used. Silence gets 0
                    // and avoids the division.
                    const double ceiling = std::clamp(Number(s.recipe, "gain", 0.8, err), 0.0, 1.0);
                    const double loudness =
                        std::clamp(Number(s.recipe, "loudness", kLoudness, err), 0.0, 1.0);
                    // Every clip is mixed to the same loudness, so that a blip and a tune
                    // played at the same volume setting sound as loud; the peak ceiling wins
                    // where a sharp click would otherwise clip.
                    s.scale = s.peak > 0 ? std::min(ceiling / s.peak,
                                                    s.loudest > 0 ? loudness / s.loudest : 0.0)
                                         : 0.0;
                    s.pcm.samples.resize(n);
                    s.phase = Phase::Write;
                    s.at = 0;
                }
                break;
            }
            case Phase::Write: {
                const std::size_t end = std::min(n, s.at + kChunk);
                for (; s.at < end; ++s.at)
                    s.pcm.samples[s.at] = static_cast<float>(mix[s.at] * s.scale);
                if (s.at >= n) {
                    s.phase = Phase::Done;
                    // Swapping with an empty vector gives the memory back, which clear() would not
                    // do.
                    std::vector<double>().swap(mix);
                }
                break;
            }
            case Phase::Done:
                break;
        }
        if (s.phase != Phase::Done && over()) return false;
    }
    return true;
}

// Picks up wherever earlier Advance calls stopped, with a budget too large to run out. The samples
// are moved out, so the clip can be taken once.
Pcm Synthesis::Finish() {
    while (!Advance(1e9)) {
    }
    return std::move(state_->pcm);
}

Pcm Synthesise(const Json& recipe, const std::string& where) {
    return Synthesis(recipe, where).Finish();
}

}  // namespace vb
