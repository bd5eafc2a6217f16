#pragma once
// The game's sound effects as a test hears them: each effect's clip is the
// one the GameManager lists at its position ("fx/65" for the alarm; the
// template's list is held to that by SoundEffectsTest).
#include <string>
#include <string_view>

#include "platform/Engine.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "services/SoundEffects.hpp"

namespace vb::test {

inline std::string ClipOf(Fx fx) { return "fx/" + std::to_string(Index(fx)); }

// How often the effect started in this engine: from any source, or only from
// the object at the path `source`.
inline int SoundsPlayed(Engine& engine, Fx fx, std::string_view source = {}) {
    const std::string clip = ClipOf(fx);
    int n = 0;
    for (const auto& played : engine.GetSystem<AudioSystem>().PlayedSounds())
        n += played.clip == clip && (source.empty() || played.source == source);
    return n;
}

}  // namespace vb::test
