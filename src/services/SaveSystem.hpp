#pragma once
// Owns the one live SaveData and its file. Never instantiated.
//
// A writer changes fields of LocalData() and calls Save() at once; Load() runs once at start-up.
// Errors of reading and writing the file reach the caller as exceptions.
#include <filesystem>
#include <functional>
#include <string_view>

#include "services/SaveData.hpp"

namespace vb {

class SaveSystem {
  public:
    SaveSystem() = delete;

    // The live record. Throws std::logic_error before Load() has run.
    static SaveData& LocalData();
    static bool HasLocalData();

    // Writes LocalData to the save file, atomically: an interrupted or failed write leaves the
    // previous file whole. Throws std::system_error when the file cannot be written.
    static void Save();
    // Called after each save that reached the file, with the record as written: a test watches
    // which fields each save carried, and in what order. An empty function removes it.
    static void SetSaveListener(std::function<void(const SaveData&)> listener);

    // Reads the save file into LocalData, or starts a fresh record (and writes it) when there is
    // none. A file that exists but cannot be decoded is kept aside as "save.bin.corrupt" and a
    // fresh record takes its place, so LocalData is always there after Load.
    static SaveData& Load();

    // Where the save file lives: the per-user data folder unless overridden (the --save-dir
    // flag). An empty path goes back to the default.
    static void SetSaveFolder(std::filesystem::path folder);
    static std::filesystem::path SavePath();
    static std::filesystem::path DefaultSaveFolder();

    static constexpr std::string_view kFileName = "save.bin";
    static constexpr std::string_view kCorruptSuffix = ".corrupt";
    // Far above any real save (a few kilobytes); a larger file is not one of ours.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

  private:
    // The folder holding the save file, worked out afresh at each use.
    static std::filesystem::path SAVE_FOLDER();
    static std::filesystem::path KeepCorrupt(const std::filesystem::path& path);
};

}  // namespace vb
