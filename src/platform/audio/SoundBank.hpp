#pragma once
// The game's sound clips by name: "fx/27" is synthesised from the recipe
// assets/audio/fx/27.json (see Synth.hpp) the first time it is asked for and
// kept from then on, so start-up pays nothing for clips a scene never plays.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Synth.hpp"

namespace vb {

struct SoundData {
    std::string name;
    Pcm pcm;
};

namespace SoundBank {
// A recipe of that name exists in the asset folder.
bool Exists(std::string_view name);
// The clip, synthesised on first use; throws AssetError for a missing or bad
// recipe. Kept by the reload rule of AssetCache.hpp: during play a clip once
// found is handed out without asking the file system, and a recipe edited on
// disk is synthesised again after the next scene load.
std::shared_ptr<const SoundData> Get(std::string_view name);
// Makes the clip ready for a later Get a little at a time: synthesises notes for about
// `seconds` and says whether the clip is ready. A clip already made is ready at once; a
// missing or bad recipe counts as ready, left to the Get that plays it to report.
bool Prepare(std::string_view name, double seconds);
// Every recipe name under assets/audio/, sorted ("fx/0", "fx/1", ..., "music/4").
std::vector<std::string> Names();
}  // namespace SoundBank

}  // namespace vb
