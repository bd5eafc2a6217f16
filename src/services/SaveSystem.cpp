#include "services/SaveSystem.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/Log.hpp"
#include "platform/storage/FileStore.hpp"
#include "platform/storage/Nrbf.hpp"

namespace vb {
namespace {

std::unique_ptr<SaveData>& Live() {
    static std::unique_ptr<SaveData> data;
    return data;
}

// A second Load keeps the same record, so references to it stay good.
SaveData& Replace(SaveData data) {
    if (Live()) {
        *Live() = std::move(data);
    } else {
        Live() = std::make_unique<SaveData>(std::move(data));
    }
    return *Live();
}

std::function<void(const SaveData&)>& SaveListener() {
    static std::function<void(const SaveData&)> listener;
    return listener;
}

std::optional<std::filesystem::path>& FolderOverride() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid());
        entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    throw std::runtime_error("cannot find the home folder for the save file (HOME is not set)");
}

// Reads and decodes the file; an empty optional means the bytes are not a save we can read.
// I/O errors are not that: they propagate, and the file stays where it is.
std::optional<SaveData> ReadSave(const std::filesystem::path& path, std::string& problem) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path, SaveSystem::kMaxFileBytes);
    } catch (const std::length_error& e) {
        problem = e.what();
        return std::nullopt;
    }
    try {
        return DecodeSaveData(bytes);
    } catch (const NrbfError& e) {
        problem = e.what();
        return std::nullopt;
    }
}

}  // namespace

SaveData& SaveSystem::LocalData() {
    if (!Live()) throw std::logic_error("SaveSystem::LocalData used before SaveSystem::Load");
    return *Live();
}

bool SaveSystem::HasLocalData() {
    return Live() != nullptr;
}

void SaveSystem::SetSaveFolder(std::filesystem::path folder) {
    if (folder.empty()) {
        FolderOverride().reset();
    } else {
        FolderOverride() = std::move(folder);
    }
}

std::filesystem::path SaveSystem::DefaultSaveFolder() {
    std::filesystem::path data;
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        data = xdg;
    } else {
        data = HomeFolder() / ".local" / "share";
    }
    return data / "vaultbreak" / "Saves";
}

std::filesystem::path SaveSystem::SAVE_FOLDER() {
    return FolderOverride() ? *FolderOverride() : DefaultSaveFolder();
}

std::filesystem::path SaveSystem::SavePath() {
    return SAVE_FOLDER() / kFileName;
}

void SaveSystem::Save() {
    const SaveData& data = LocalData();
    std::filesystem::create_directories(SAVE_FOLDER());
    // Encoding comes first, so a failure there never touches the file.
    const std::vector<std::uint8_t> bytes = EncodeSaveData(data);
    WriteFileAtomically(SavePath(), bytes);
    if (SaveListener()) SaveListener()(data);
}

void SaveSystem::SetSaveListener(std::function<void(const SaveData&)> listener) {
    SaveListener() = std::move(listener);
}

// Moves the unreadable file to the first free "save.bin.corrupt[.N]": it is the player's data,
// and an older one kept aside must not be overwritten either.
std::filesystem::path SaveSystem::KeepCorrupt(const std::filesystem::path& path) {
    std::filesystem::path kept = path;
    kept += kCorruptSuffix;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(kept)); ++n) {
        kept = path;
        kept += std::string(kCorruptSuffix) + "." + std::to_string(n);
    }
    std::filesystem::rename(path, kept);
    return kept;
}

SaveData& SaveSystem::Load() {
    std::filesystem::create_directories(SAVE_FOLDER());
    const std::filesystem::path path = SavePath();
    if (std::filesystem::exists(path)) {
        std::string problem;
        if (std::optional<SaveData> loaded = ReadSave(path, problem)) {
            return Replace(std::move(*loaded));
        }
        const std::filesystem::path kept = KeepCorrupt(path);
        Log::Warning("The save file could not be read (" + problem + "); kept it as " +
                     kept.string() + " and started a new save.");
    }
    Replace(SaveData{});
    Save();
    return *Live();
}

}  // namespace vb
