#pragma once
// Owns the one live SaveData and its file. Never instantiated: its functions are the front
// doors to what the running engine keeps (each engine has its own record, folder and lock,
// which go with it), so every function needs an engine (Engine::Current()).
//
// A writer changes fields of LocalData() and calls Save() at once; Load() runs once at start-up.
// Whatever the save folder holds, Load() leaves a record in LocalData() (the defaults when
// nothing can be read) and Save() never throws: a save that cannot be written is told once, in
// the log and through Status() (which the on-screen SaveNotice shows), and the next save tries
// again, so saving resumes by itself once the folder works again.
//
// While a game holds its save folder it keeps a lock on it: a second game started on the same
// folder reads the save but never writes it, and says the save is in use.
#include <filesystem>
#include <functional>
#include <string>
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
    // previous file whole. Returns false when progress was not saved (see Status()).
    static bool Save();
    // Called after each save that reached the file, with the record as written: a test watches
    // which fields each save carried, and in what order. An empty function removes it.
    static void SetSaveListener(std::function<void(const SaveData&)> listener);
    // While set, Save() writes what it makes of LocalData instead of LocalData itself (a floor
    // replayed from the menu keeps the story's progress in the file, whatever the floor does
    // to the live record). An empty function removes it.
    static void SetWriteFilter(std::function<SaveData(const SaveData&)> filter);

    // Reads the save file into LocalData, or starts a fresh record (and writes it) when there is
    // none. A file that exists but cannot be decoded, or something that is not a file where the
    // save must be, is kept aside as "save.bin.corrupt" and a fresh record takes its place.
    // Fields whose values the game cannot use get their defaults, one log line each, and the
    // file as it was is copied aside before the first save replaces it (no save replaces it
    // until the copy is made). A link at save.bin is kept: the file it leads to is the save.
    static SaveData& Load();

    // Why progress is not being saved, if it is not. KeptAside and Linked are only news: saving
    // works.
    enum class Problem {
        None,
        KeptAside,    // the save could not be read; it was kept aside and a new one started
        Linked,       // save.bin is a link: the game saves to the file it leads to
        CannotWrite,  // the folder cannot be made or written (full, read-only): tried again
        CannotRead,   // save.bin is there but cannot be read: left alone, never overwritten
        InUse,        // another game holds the save folder
    };
    struct SaveStatus {
        Problem problem = Problem::None;
        std::string detail;  // the log's words for it
        int changes = 0;     // counts every change, so a watcher sees a new message
    };
    static const SaveStatus& Status();
    // False while saves are skipped or failing.
    static bool IsSaving();

    // Where the save file lives: the per-user data folder unless overridden (the --save-dir
    // flag). An empty path goes back to the default. Changing it lets go of the old folder.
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
};

}  // namespace vb
