/*
 * Turns recipe files into sound data and keeps the results in one cache shared by Get and Prepare.
 * Prepare works on a clip for a slice of time per call and parks the unfinished synthesis in a
 * pending map. When the work is done it calls Get, whose loader takes the synthesis out of that
 * map and hands its sound to the cache. A Get that arrives earlier finishes the begun work in one
 * go.
 */
#include "platform/audio/SoundBank.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "platform/AssetCache.hpp"
#include "platform/Assets.hpp"

namespace vb::SoundBank {
namespace {

std::string RecipePath(std::string_view name) {
    return "audio/" + std::string(name) + ".json";
}

// Every clip made, by its recipe's file.
AssetCache<SoundData>& Clips() {
    static AssetCache<SoundData> clips;
    return clips;
}

// Clips being made a little at a time (Prepare), by recipe file.
struct Pending {
    // The recipe's write time when the synthesis began; a different time now means the work
    // belongs to an older text of the recipe.
    std::filesystem::file_time_type stamp;
    Synthesis synthesis;
};
std::map<std::filesystem::path, Pending>& PendingClips() {
    static std::map<std::filesystem::path, Pending> pending;
    return pending;
}

// Orders "fx/2" before "fx/10".
bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            const std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            // A longer run of digits counts as the larger number, so no conversion is needed and
            // long runs cannot overflow: "2" has one digit and "10" two, so "2" goes first.
            // Leading zeros count as digits, which puts "02" after "9".
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One name is used up here, and the one with less left goes first: "fx/1" before "fx/1b".
    // Equal names give false, as std::sort requires.
    return a.size() - i < b.size() - j;
}

}  // namespace

bool Exists(std::string_view name) {
    return !name.empty() && Assets::Exists(RecipePath(name));
}

std::shared_ptr<const SoundData> Get(std::string_view name) {
    const std::string relative = RecipePath(name);
    const auto missing = [name] { return "no sound recipe named \"" + std::string(name) + "\""; };
    if (name.empty()) throw AssetError(Assets::Path(relative).string() + ": " + missing());
    return Clips().Get(
        relative,
        [&](const std::filesystem::path& file) {
            // A clip Prepare began on the same recipe is finished rather than made again.
            auto& pending = PendingClips();
            if (const auto it = pending.find(file); it != pending.end()) {
                // Taken out of the map before its stamp is compared, so a stale or failing
                // synthesis does not stay behind.
                Pending begun = std::move(it->second);
                pending.erase(it);
                std::error_code ec;
                if (begun.stamp == std::filesystem::last_write_time(file, ec))
                    return SoundData{std::string(name), begun.synthesis.Finish()};
            }
            return SoundData{std::string(name),
                             Synthesise(Assets::ReadJson(relative), file.string())};
        },
        missing);
}

bool Prepare(std::string_view name, double seconds) {
    const std::string relative = RecipePath(name);
    // True means there is nothing more to do, not that the clip exists: the step in
    // AudioSystem::MakeReady goes on to the next clip only on true, so a missing recipe must not
    // answer false.
    if (name.empty() || !Assets::Exists(relative) || Clips().Find(relative)) return true;
    const std::filesystem::path path = Assets::Path(relative);
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(path, ec);
    auto& pending = PendingClips();
    auto it = pending.find(path);
    if (it != pending.end() && it->second.stamp != stamp) {
        pending.erase(it);
        it = pending.end();
    }
    try {
        if (it == pending.end())
            it = pending
                     .emplace(path, Pending{stamp, Synthesis(Assets::ReadJson(relative), path.string())})
                     .first;
        if (!it->second.synthesis.Advance(seconds)) return false;
        // The pending entry must still be in the map at this point, or the loader would synthesise
        // the clip from the start.
        Get(name);  // done: into the bank as Get puts it
    } catch (const AssetError&) {
        // Erased by key, not through the iterator: there is no entry if the recipe failed to read,
        // and Get may already have removed it.
        pending.erase(path);  // the Get that plays it says what is wrong
    }
    return true;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    const std::filesystem::path root = Assets::Path("audio");
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::filesystem::path rel = std::filesystem::relative(it->path(), root);
        rel.replace_extension();
        // Forward slashes on every platform, so "music/2.json" becomes "music/2", the form Get
        // takes.
        names.push_back(rel.generic_string());
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

}  // namespace vb::SoundBank
