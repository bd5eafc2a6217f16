#pragma once
// A sound clip by name ("fx/27", "music/2"): the recipe it is synthesised
// from lives in assets/audio/NAME.json (SoundBank.hpp). Scenes set clips, and
// lists of clips, by those names; a name with no recipe fails the scene load.
#include <string>

#include "platform/Fields.hpp"

namespace vb {

struct AudioClip {
    std::string name;

    AudioClip() = default;
    explicit AudioClip(std::string clipName) : name(std::move(clipName)) {}
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;

    // Seconds of sound; synthesises the clip if nothing has played it yet.
    // Zero for no clip.
    double Length() const;
};

template <>
struct FieldTraits<AudioClip> {
    static void Read(const Json& j, AudioClip& v, FieldReader& r);
    static Json Write(const AudioClip& v) { return v.name.empty() ? Json() : Json(v.name); }
};

}  // namespace vb
