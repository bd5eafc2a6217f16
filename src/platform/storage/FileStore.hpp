#pragma once
// Whole-file access for the persistent data folder.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// Replaces the file at `path` with `bytes` so that a crash or a full disk at any moment leaves
// either the old file or the new one, whole: the bytes go to a temporary file of this writer's
// own in the same folder (see TemporaryPathFor), are flushed to disk, and the temporary file is
// then renamed over the old one. Two writers never share a temporary file.
// Throws std::system_error (and leaves the old file alone) when any step fails.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A temporary file name for `path` that no other writer uses: "<name>.<pid>-<n>.tmp". A writing
// thread of WriteFileAtomically keeps its own n from one write to the next.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// True for the names WriteFileAtomically's temporary files for `path` take, this process's or
// any other's (and the single "<name>.tmp" of earlier builds).
bool IsTemporaryFor(const std::filesystem::path& path, const std::filesystem::path& candidate);

// Removes the temporary files a killed writer left beside `path`. Only safe while no other
// writer is at work there. Returns how many were removed; errors are ignored.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// What stands at `path` when it is not a regular file, links followed: "a folder", "a pipe",
// "a device", "a socket"; empty for a file, or when nothing is there. Opening a pipe waits for
// a writer and opening a device may do something, so callers look first.
std::string NonFileKind(const std::filesystem::path& path);

// Reads the whole file. Throws std::system_error when it cannot be read or is not a regular file
// (a folder, a pipe or a device is never opened, so reading never blocks), and std::length_error
// when it is larger than `maxBytes`.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// Moves (or copies) the file at `path` to the first free "<path><suffix>", "<path><suffix>.1",
// "<path><suffix>.2", ... beside it, so that nothing kept aside before is ever overwritten, and
// returns where it went. Throws std::filesystem::filesystem_error when it cannot.
std::filesystem::path KeepAside(const std::filesystem::path& path, std::string_view suffix,
                                bool copy);

// An exclusive lock on a folder (flock on the folder itself, so nothing is added to it), held
// until Release() or the end of the process; the system drops it when a process dies.
class FolderLock {
  public:
    enum class Result { Locked, Busy, Failed };
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { Release(); }

    // Busy: another holder has it. Failed: the folder cannot be opened (`problem` says why).
    Result Acquire(const std::filesystem::path& folder, std::string& problem);
    // True while the lock is held on the folder that is at `folder` now (not one removed since).
    bool Holds(const std::filesystem::path& folder) const;
    void Release();

  private:
    int fd_ = -1;
    // The held folder's identity, taken once: a save asks Holds() every time.
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
};

}  // namespace vb
