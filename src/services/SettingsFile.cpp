/*
 * Reads and writes one small JSON file in the save file's folder without letting a bad file or a
 * failed write stop the game. Load goes through Read, which hands back an object or nothing;
 * contents it cannot use go to KeepAside, which moves the file away and logs why. Write keeps its
 * own flag so that a run of failures is logged once.
 */
#include "services/SettingsFile.hpp"

#include <system_error>
#include <vector>

#include "platform/Assets.hpp"
#include "platform/Log.hpp"
#include "platform/storage/FileStore.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

SettingsFile::SettingsFile(std::string_view fileName, std::string_view what,
                           std::string_view fallback)
    : fileName_(fileName), what_(what), fallback_(fallback) {}

std::filesystem::path SettingsFile::Path() const {
    return SaveSystem::SavePath().parent_path() / fileName_;
}

std::optional<Json> SettingsFile::Read() const {
    const std::filesystem::path path = Path();
    std::error_code ec;
    // Looks at the link itself, not its target, so a dangling link is not taken for a missing file
    // and goes on to the read.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    Json j;
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path, kMaxBytes);
        j = Assets::ParseJson(std::string(bytes.begin(), bytes.end()), path.string());
    } catch (const std::exception& e) {
        KeepAside(e.what());
        return std::nullopt;
    }
    if (!j.is_object()) {
        KeepAside("it holds no object");
        return std::nullopt;
    }
    return j;
}

void SettingsFile::Load(const Reader& read) {
    // Set before reading, so Loaded() is true even when the file is missing or was kept aside.
    loaded_ = true;
    const std::optional<Json> j = Read();
    if (!j) return;
    std::vector<std::string> problems;
    read(*j, problems);
    for (const std::string& p : problems) Log::Warning(Path().string() + ": " + p);
}

// A file we cannot read goes aside, numbered as the saves are, so that neither the next write
// nor the next unreadable file loses it.
void SettingsFile::KeepAside(const std::string& why) const {
    const std::filesystem::path path = Path();
    std::string kept;
    try {
        // The vb:: is needed: inside the class the plain name finds the member, not the free
        // function. If the move fails, the warning below still goes out, only without a new file
        // name.
        kept = ", and the file is kept as " + vb::KeepAside(path, ".corrupt", false).string() + ".";
    } catch (const std::exception&) {
        kept = ".";
    }
    Log::Warning("The " + what_ + " in " + path.string() + " cannot be read (" + why + "); " +
                 fallback_ + kept);
}

bool SettingsFile::Write(const Json& contents) {
    // Another game holds the save folder: this one plays on without writing, as with the save.
    if (SaveSystem::Status().problem == SaveSystem::Problem::InUse) return false;
    const std::filesystem::path path = Path();
    const std::string text = contents.dump(1) + "\n";
    try {
        std::filesystem::create_directories(path.parent_path());
        WriteFileAtomically(
            path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const std::exception& e) {
        // With two failures, a success and another failure, the first and the last are logged,
        // because a success clears the flag.
        if (!failureTold_)
            Log::Warning("The " + what_ + " cannot be saved to " + path.string() + ": " +
                         e.what() +
                         ". They hold for this game and are tried again at the next change.");
        failureTold_ = true;
        return false;
    }
    failureTold_ = false;
    return true;
}

}  // namespace vb
