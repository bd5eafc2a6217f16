#include "platform/audio/SoundBank.hpp"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/Assets.hpp"

namespace vb::SoundBank {
namespace {

std::string RecipePath(std::string_view name) {
    return "audio/" + std::string(name) + ".json";
}

struct Entry {
    std::filesystem::file_time_type stamp;  // of the recipe it was made from
    std::shared_ptr<const SoundData> data;
};

// Keyed by the full path, so tests that point the asset folder elsewhere get
// their own clips.
std::map<std::filesystem::path, Entry>& Cache() {
    static std::map<std::filesystem::path, Entry> cache;
    return cache;
}

// Clips being made a little at a time (Prepare), by path.
struct Pending {
    std::filesystem::file_time_type stamp;
    Synthesis synthesis;
};
std::map<std::filesystem::path, Pending>& PendingClips() {
    static std::map<std::filesystem::path, Pending> pending;
    return pending;
}

// The clips handed out since the files were last looked at, by name.
struct Known {
    unsigned generation = 0;  // the asset folders' generation they were found in
    unsigned checks = 0;      // and the CheckFilesAgain count
    std::map<std::string, std::shared_ptr<const SoundData>, std::less<>> clips;
};
unsigned gChecks = 0;

Known& KnownClips() {
    static Known known;
    if (known.generation != Assets::Generation() || known.checks != gChecks) {
        known.clips.clear();
        known.generation = Assets::Generation();
        known.checks = gChecks;
    }
    return known;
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
    return a.size() - i < b.size() - j;
}

}  // namespace

bool Exists(std::string_view name) {
    return !name.empty() && Assets::Exists(RecipePath(name));
}

void CheckFilesAgain() {
    ++gChecks;
}

std::shared_ptr<const SoundData> Get(std::string_view name) {
    Known& known = KnownClips();
    if (const auto it = known.clips.find(name); it != known.clips.end()) return it->second;
    const std::string relative = RecipePath(name);
    if (name.empty() || !Assets::Exists(relative))
        throw AssetError(Assets::Path(relative).string() + ": no sound recipe named \"" +
                         std::string(name) + "\"");
    const std::filesystem::path path = Assets::Path(relative);
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(path, ec);
    Entry& entry = Cache()[path];
    if (!entry.data || entry.stamp != stamp) {
        auto data = std::make_shared<SoundData>();
        data->name = std::string(name);
        auto& pending = PendingClips();
        if (const auto it = pending.find(path); it != pending.end() && it->second.stamp == stamp) {
            data->pcm = it->second.synthesis.Finish();
            pending.erase(it);
        } else {
            data->pcm = Synthesise(Assets::ReadJson(relative), path.string());
        }
        entry = {stamp, std::move(data)};
    }
    known.clips.emplace(std::string(name), entry.data);
    return entry.data;
}

bool Prepare(std::string_view name, double seconds) {
    if (KnownClips().clips.count(name) != 0) return true;
    const std::string relative = RecipePath(name);
    if (name.empty() || !Assets::Exists(relative)) return true;
    const std::filesystem::path path = Assets::Path(relative);
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(path, ec);
    if (const auto it = Cache().find(path); it != Cache().end() && it->second.data &&
                                            it->second.stamp == stamp)
        return true;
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
        Get(name);  // done: into the bank as Get puts it
    } catch (const AssetError&) {
        pending.erase(path);  // the Get that plays it says what is wrong
    }
    return true;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    const std::filesystem::path root = Assets::Path("audio");
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::filesystem::path rel = std::filesystem::relative(it->path(), root);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

}  // namespace vb::SoundBank
