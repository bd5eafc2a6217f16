#pragma once
// Sound clips are synthesised from small recipes, assets/audio/NAME.json, so
// the game needs no recorded sound files. A recipe is a few layers of simple
// voices mixed into mono PCM:
//
//   {"comment": "coin: two quick rising blips",
//    "loudness": 0.2,              level the clip is mixed to: the RMS of its loudest
//                                    tenth of a second (default 0.2, the level of the
//                                    music), so that all clips sound evenly loud
//    "gain": 0.8,                  the finished clip's peak ceiling (0..1, default 0.8):
//                                    a sharp click stays under it, quieter than asked
//    "length": 0.4,                optional; default: the end of the last note
//    "loop": false,                a looping clip: sound past the end wraps to the start
//    "tempo": 120,                 optional beats per minute; with a tempo, note
//    "bars": 4, "beatsPerBar": 4,    timing (at, duration, step, every, length) is in
//                                    beats and a looping clip lasts exactly `bars` bars
//    "layers": [layer, ...]}
//
// A layer is one voice:
//   "wave":      "sine" | "square" | "saw" | "triangle" | "noise"
//   "freq":      pitch in Hz or a note name ("A4", "C#5", "Eb3"); for noise, how
//                often the noise takes a new value (default: every sample)
//   "bend":      semitones the pitch slides over each note (negative falls)
//   "duty":      width of a square's high part (0..1, default 0.5)
//   "vibrato":   {"rate": Hz, "depth": semitones}
//   "gain":      relative level of the layer (default 1)
//   "at":        when the layer starts (default 0)
//   "duration":  how long each note is held before its release (default 0.1 s)
//   "env":       [attack, decay, sustain, release]: seconds, seconds, level 0..1,
//                seconds (default [0.005, 0.05, 0.7, 0.05])
//   "lowpass", "lowpassTo":   low-pass cutoff in Hz (12 dB per octave), sliding
//                over each note
//   "highpass":  one-pole high-pass cutoff in Hz
//   "notes":     a tune, "C4 E4 - . G4 x": each token lasts `step`; "-" holds the
//                note before, "." rests, "x" plays the layer's own `freq`
//   "step":      length of one token of `notes` (default 0.25)
//   "times":     how often the tune plays back to back (default once; in a looping
//                clip, as often as fits)
//   "repeat":    {"count": n, "every": t, "pitchStep": semitones, "gainStep": factor}
//                plays the layer's notes n times, t apart, each shifted and scaled
//   "seed":      start of the noise sequence (default: the layer's position)
//
// Synthesis is deterministic: the same recipe gives the same samples.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vb {

struct Pcm {
    static constexpr int kSampleRate = 44100;

    int sampleRate = kSampleRate;
    std::vector<float> samples;  // mono, -1..1
    bool loops = false;          // made to repeat seamlessly

    double Seconds() const {
        return static_cast<double>(samples.size()) / static_cast<double>(sampleRate);
    }
};

// Throws AssetError naming `where` (the recipe file) and the layer at fault.
Pcm Synthesise(const nlohmann::json& recipe, const std::string& where);

// The same synthesis a few notes at a time, for a long clip made ready over several frames:
// the samples come out exactly as Synthesise's. The constructor reads the recipe (and throws
// as Synthesise does); Advance renders notes until `seconds` of work are spent (at least
// one) and says whether all are done; Finish mixes the clip to its loudness.
class Synthesis {
  public:
    Synthesis(const nlohmann::json& recipe, const std::string& where);
    ~Synthesis();
    Synthesis(Synthesis&&) noexcept;
    Synthesis& operator=(Synthesis&&) noexcept;
    bool Advance(double seconds);
    Pcm Finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Frequency in Hz of a note name such as "A4" (440), "C#5" or "Eb3"; throws
// std::invalid_argument for anything else.
double NoteFrequency(const std::string& name);

}  // namespace vb
