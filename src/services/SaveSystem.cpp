#include "services/SaveSystem.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/storage/FileStore.hpp"
#include "platform/storage/Nrbf.hpp"

namespace vb {
namespace {

struct State {
    SaveSystem::SaveStatus status;
    // Set when this game must never write: another holds the folder, or the file is there
    // and cannot be read (writing would replace the player's save with a fresh one).
    bool readOnly = false;
    FolderLock lock;
    // A mended save's file as it was, to be copied aside before anything replaces it.
    std::filesystem::path copyBeforeWriting;
};

// What the save system keeps, one for each engine (so engines in one process, as in the
// tests, never share a record): the live record and all about its file. It goes with its
// engine, which lets go of the folder's lock.
struct SaveStore {
    std::unique_ptr<SaveData> data;
    std::function<void(const SaveData&)> listener;
    std::optional<std::filesystem::path> folder;
    State state;
};

SaveStore& Store() {
    return Engine::Current().Kept<SaveStore>();
}

std::unique_ptr<SaveData>& Live() {
    return Store().data;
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
    return Store().listener;
}

std::function<SaveData(const SaveData&)>& WriteFilter() {
    static std::function<SaveData(const SaveData&)> filter;
    return filter;
}

std::optional<std::filesystem::path>& FolderOverride() {
    return Store().folder;
}

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid());
        entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    throw std::runtime_error("cannot find the home folder for the save file (HOME is not set)");
}

State& Current() {
    return Store().state;
}

// Tells a new problem once, in the log and to the on-screen notice.
void Report(SaveSystem::Problem problem, std::string detail, std::string_view logLine) {
    State& state = Current();
    // A failing folder fails at every save (each time with its own temporary file's name):
    // the first failure is the one told.
    if (problem == SaveSystem::Problem::CannotWrite && state.status.problem == problem) return;
    Log::Warning(logLine);
    state.status.problem = problem;
    state.status.detail = std::move(detail);
    ++state.status.changes;
}

void CannotWrite(const std::string& why) {
    Report(SaveSystem::Problem::CannotWrite, why,
           "Progress cannot be saved: " + why +
               ". The game goes on and tries again at the next save.");
}

void SaveIsInUse(const std::filesystem::path& folder) {
    Current().readOnly = true;
    const std::string why = "another game is using the save folder " + folder.string();
    Report(SaveSystem::Problem::InUse, why,
           "Progress cannot be saved: " + why + ". This game plays on without saving.");
}

// Makes the folder and takes its lock. False when saving there is not possible now.
bool PrepareFolder(const std::filesystem::path& folder) {
    State& state = Current();
    if (state.lock.Holds(folder)) return true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        CannotWrite("the save folder " + folder.string() + " cannot be made (" +
                    (ec ? ec.message() : std::string("something else is in its place")) + ")");
        return false;
    }
    std::string problem;
    switch (state.lock.Acquire(folder, problem)) {
        case FolderLock::Result::Locked:
            // Nobody else writes here now, so temporary files are left-overs of a killed run.
            RemoveStaleTemporaries(folder / SaveSystem::kFileName);
            return true;
        case FolderLock::Result::Busy:
            SaveIsInUse(folder);
            return false;
        case FolderLock::Result::Failed:
            CannotWrite(problem);
            return false;
    }
    return false;
}

// Where the save's bytes live: the path itself, or where a link there leads (through links to
// links), so that a link the player made stays and its target is the save. A circle of links
// is left as it is, for Look to tell.
std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
        const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec) return at;
        at = (next.is_absolute() ? next : at.parent_path() / next).lexically_normal();
    }
    return path;
}

// Copies the save as it was beside it, as "save.bin.corrupt[.N]"; false, told once, when it
// cannot be.
bool CopyAsItWas(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;  // gone since: nothing left to lose
    try {
        const std::filesystem::path kept = KeepAside(path, SaveSystem::kCorruptSuffix, true);
        Log::Info("Kept a copy of the save as it was, as " + kept.string() + ".");
        return true;
    } catch (const std::exception& e) {
        CannotWrite("the save as it was cannot be copied aside before it is mended (" +
                    std::string(e.what()) + ")");
        return false;
    }
}

// What is found at the save's path.
enum class Found { Nothing, File, NotAFile, Unknown };

Found Look(const std::filesystem::path& path, std::string& kind) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        // A link to nothing is no save either; the next save replaces the link.
        return Found::Nothing;
    }
    if (ec == std::errc::too_many_symbolic_link_levels) {
        kind = "a link that leads round in a circle";
        return Found::NotAFile;
    }
    if (ec) {
        kind = ec.message();
        return Found::Unknown;
    }
    switch (status.type()) {
        case std::filesystem::file_type::regular:
            return Found::File;
        case std::filesystem::file_type::directory:
            kind = "a folder";
            break;
        case std::filesystem::file_type::fifo:
            kind = "a pipe";
            break;
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block:
            kind = "a device";
            break;
        case std::filesystem::file_type::socket:
            kind = "a socket";
            break;
        default:
            kind = "not a file";
            break;
    }
    return Found::NotAFile;
}

}  // namespace

SaveData& SaveSystem::LocalData() {
    if (!Live()) throw std::logic_error("SaveSystem::LocalData used before SaveSystem::Load");
    return *Live();
}

bool SaveSystem::HasLocalData() {
    return Engine::CurrentOrNull() && Live() != nullptr;
}

void SaveSystem::SetSaveFolder(std::filesystem::path folder) {
    Current().lock.Release();
    Current().readOnly = false;
    Current().copyBeforeWriting.clear();
    Current().status = {Problem::None, {}, Current().status.changes + 1};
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

void SaveSystem::SetSaveListener(std::function<void(const SaveData&)> listener) {
    SaveListener() = std::move(listener);
}

void SaveSystem::SetWriteFilter(std::function<SaveData(const SaveData&)> filter) {
    WriteFilter() = std::move(filter);
}

const SaveSystem::SaveStatus& SaveSystem::Status() {
    return Current().status;
}

bool SaveSystem::IsSaving() {
    const Problem problem = Current().status.problem;
    return problem == Problem::None || problem == Problem::KeptAside ||
           problem == Problem::Linked;
}

bool SaveSystem::Save() {
    std::optional<SaveData> filtered;
    if (WriteFilter()) filtered = WriteFilter()(LocalData());
    const SaveData& data = filtered ? *filtered : LocalData();
    State& state = Current();
    if (state.readOnly) return false;  // told once already
    try {
        const std::filesystem::path folder = SAVE_FOLDER();
        if (!PrepareFolder(folder)) return false;
        // Encoding comes first, so a failure there never touches the file.
        const std::vector<std::uint8_t> bytes = EncodeSaveData(data);
        // A mended save replaces the file as it was only once a copy of that is kept.
        if (!state.copyBeforeWriting.empty()) {
            if (!CopyAsItWas(state.copyBeforeWriting)) return false;
            state.copyBeforeWriting.clear();
        }
        WriteFileAtomically(FollowLinks(folder / kFileName), bytes);
    } catch (const std::exception& e) {
        CannotWrite(e.what());
        return false;
    }
    if (state.status.problem == Problem::CannotWrite) {
        Log::Info("Progress is being saved again, to " + SavePath().string() + ".");
        state.status = {Problem::None, {}, state.status.changes + 1};
    }
    if (SaveListener()) SaveListener()(data);
    return true;
}

SaveData& SaveSystem::Load() {
    State& state = Current();
    std::filesystem::path folder;
    try {
        folder = SAVE_FOLDER();
    } catch (const std::exception& e) {
        Replace(SaveData{});
        CannotWrite(e.what());
        return *Live();
    }
    const bool ours = PrepareFolder(folder);
    std::filesystem::path path = folder / kFileName;
    std::string kind;
    const Found found = Look(path, kind);
    if (const std::filesystem::path target = FollowLinks(path);
        target != path && (found == Found::File || found == Found::Nothing)) {
        Report(Problem::Linked, target.string(),
               "The save " + path.string() + " is a link to " + target.string() +
                   (found == Found::Nothing ? ", which is not there yet" : "") +
                   "; the link stays, and the game reads and saves " + target.string() + ".");
        path = target;
    }
    switch (found) {
        case Found::Nothing:
            break;
        case Found::Unknown:
            state.readOnly = true;
            Report(Problem::CannotRead, path.string() + " cannot be looked at (" + kind + ")",
                   "Progress cannot be saved: " + path.string() + " cannot be looked at (" + kind +
                       "). It is left as it is and the game starts afresh without saving.");
            return Replace(SaveData{});
        case Found::NotAFile:
            if (!ours) return Replace(SaveData{});  // someone else's folder: leave it be
            try {
                const std::filesystem::path kept = KeepAside(path, kCorruptSuffix, false);
                Report(Problem::KeptAside, kept.string(),
                       "The save " + path.string() + " is " + kind + ", not a file; kept it as " +
                           kept.string() + " and started a new save.");
            } catch (const std::exception& e) {
                CannotWrite(path.string() + " is " + kind + " and cannot be moved aside (" +
                            e.what() + ")");
                return Replace(SaveData{});
            }
            break;
        case Found::File: {
            std::string problem;
            try {
                const std::vector<std::uint8_t> bytes = ReadWholeFile(path, kMaxFileBytes);
                SaveReadReport report;
                SaveData data = DecodeSaveData(bytes, &report);
                for (const std::string& note : report.notes) {
                    Log::Warning("The save " + path.string() + ": " + note + ".");
                }
                Replace(std::move(data));
                // The file as it was stays beside the mended one, written at once so that the
                // next start does not mend (and copy) it again.
                if (report.damaged && ours) {
                    state.copyBeforeWriting = path;
                    Save();
                }
                return *Live();
            } catch (const std::system_error& e) {
                // Not readable is not damaged: nothing is moved and nothing overwrites it.
                state.readOnly = true;
                Report(Problem::CannotRead, e.what(),
                       std::string("Progress cannot be saved: the save cannot be read (") +
                           e.what() +
                           "). It is left as it is and the game starts afresh "
                           "without saving.");
                return Replace(SaveData{});
            } catch (const std::length_error& e) {
                problem = e.what();
            } catch (const NrbfError& e) {
                problem = e.what();
            }
            if (!ours) return Replace(SaveData{});
            try {
                const std::filesystem::path kept = KeepAside(path, kCorruptSuffix, false);
                Report(Problem::KeptAside, kept.string(),
                       "The save file could not be read (" + problem + "); kept it as " +
                           kept.string() + " and started a new save.");
            } catch (const std::exception& e) {
                state.readOnly = true;
                Report(Problem::CannotRead, e.what(),
                       "Progress cannot be saved: the save file could not be read (" + problem +
                           ") nor kept aside (" + e.what() + ").");
                return Replace(SaveData{});
            }
            break;
        }
    }
    Replace(SaveData{});
    Save();
    return *Live();
}

}  // namespace vb
