#pragma once
// What is made from a data file (a parsed JSON document, a timeline, an
// animator controller, a synthesised clip, ...), kept per file, so a file is
// read and made once however often it is asked for.
//
// The reload rule, the same for every cache: an entry is handed out again
// without asking the file system until the next scene load (which calls
// Assets::CheckFilesAgain) or a change of the data folders; then its first use
// looks at the file again and makes the entry anew only when the file changed.
// So a file edited while the game runs is taken at the next scene load, and
// play never waits for the disk.
//
// The entries are immutable and kept by the file's name under the data folder
// (the overlay that holds it is looked up again with the file), so engines in
// one process share them safely: they read the same files.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/Assets.hpp"

namespace vb {

template <class T>
class AssetCache {
  public:
    // The entry for the data file `relative` ("timelines/Intro.json"), made by
    // make(path) from the file where Assets::Path finds it; make returns a T
    // and may throw, and then nothing is kept. A file that is not there throws
    // AssetError "PATH: " + `missing` (a text, or a function that words it).
    template <class Make, class Missing = std::string_view>
    std::shared_ptr<const T> Get(std::string_view relative, Make&& make,
                                 Missing&& missing = "no such file") {
        const unsigned epoch = Assets::FilesEpoch();
        auto it = entries_.find(relative);
        if (it != entries_.end() && it->second.checked == epoch) return it->second.value;
        std::filesystem::path path = Assets::Path(relative);
        std::error_code ec;
        const auto stamp = std::filesystem::last_write_time(path, ec);
        if (ec) {
            if constexpr (std::is_invocable_v<Missing&>)
                throw AssetError(path.string() + ": " + missing());
            else
                throw AssetError(path.string() + ": " + std::string(missing));
        }
        if (it == entries_.end() || it->second.path != path || it->second.stamp != stamp) {
            auto value = std::make_shared<const T>(std::forward<Make>(make)(path));
            it = entries_
                     .insert_or_assign(std::string(relative),
                                       Entry{std::move(path), stamp, epoch, std::move(value)})
                     .first;
        }
        it->second.checked = epoch;
        return it->second.value;
    }

    // The entry for `relative` if one is kept and its file has not changed since it was
    // made; nothing is made or thrown.
    std::shared_ptr<const T> Find(std::string_view relative) {
        const unsigned epoch = Assets::FilesEpoch();
        const auto it = entries_.find(relative);
        if (it == entries_.end()) return nullptr;
        if (it->second.checked == epoch) return it->second.value;
        const std::filesystem::path path = Assets::Path(relative);
        std::error_code ec;
        const auto stamp = std::filesystem::last_write_time(path, ec);
        if (ec || it->second.path != path || it->second.stamp != stamp) return nullptr;
        it->second.checked = epoch;
        return it->second.value;
    }

  private:
    struct Entry {
        std::filesystem::path path;             // the file it was made from
        std::filesystem::file_time_type stamp;  // and its time then
        unsigned checked;                       // the files epoch it was last looked at in
        std::shared_ptr<const T> value;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

// A named asset of one folder (the timeline "Intro" is timelines/Intro.json), made by
// parse(json, name, file) and kept in `cache`; a name with no file is refused with
// "FILE: no KIND named "NAME"".
template <class T, class Parse>
std::shared_ptr<const T> LoadNamed(AssetCache<T>& cache, std::string_view folder,
                                   std::string_view kind, std::string_view name, Parse&& parse) {
    const std::string relative = std::string(folder) + "/" + std::string(name) + ".json";
    if (name.empty() || !Assets::Exists(relative))
        throw AssetError(Assets::Path(relative).string() + ": no " + std::string(kind) +
                         " named " + Quote(name));
    return cache.Get(relative, [&](const std::filesystem::path& file) {
        return parse(Assets::ReadJson(relative), std::string(name), file.string());
    });
}

}  // namespace vb
