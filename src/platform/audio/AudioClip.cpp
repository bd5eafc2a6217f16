/*
 * Looks up a clip's length in the sound bank and reads clip fields from JSON, accepting null or a
 * name the bank knows.
 */
#include "platform/audio/AudioClip.hpp"

#include "platform/audio/SoundBank.hpp"

namespace vb {

double AudioClip::Length() const {
    // An unnamed clip lasts 0 seconds, without a bank lookup.
    return name.empty() ? 0.0 : SoundBank::Get(name)->pcm.Seconds();
}

void FieldTraits<AudioClip>::Read(const Json& j, AudioClip& v, FieldReader& r) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) r.Fail("expected a sound clip name such as \"fx/1\"");
    const std::string name = j.get<std::string>();
    if (!SoundBank::Exists(name))
        r.Fail("no sound clip named \"" + name + "\" (assets/audio/" + name + ".json)");
    v.name = name;
}

}  // namespace vb
