#include "platform/storage/FileStore.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vb {
namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what,
                             const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

// Closes the descriptor on every path out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closing can report a late write error, so it is checked where that matters.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, "cannot write", path);
        }
        done += static_cast<std::size_t>(n);
    }
}

const char* KindOf(mode_t mode) {
    return S_ISDIR(mode)                    ? "a folder"
           : S_ISFIFO(mode)                 ? "a pipe"
           : S_ISSOCK(mode)                 ? "a socket"
           : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                            : "not a regular file";
}

[[noreturn]] void NotAFile(const struct stat& info, const std::filesystem::path& path) {
    throw std::system_error(S_ISDIR(info.st_mode) ? EISDIR : EINVAL, std::generic_category(),
                            path.string() + " is " + KindOf(info.st_mode) + ", not a file");
}

}  // namespace

namespace {

// Numbers temporary files within a process; two writers never get the same one.
unsigned NextWriterNumber() {
    static std::atomic<unsigned> counter{0};
    return counter++;
}

std::filesystem::path TemporaryPath(const std::filesystem::path& path, unsigned number) {
    // The process id keeps two games apart, the number two writers of one game.
    std::filesystem::path temporary = path;
    temporary += "." + std::to_string(::getpid()) + "-" + std::to_string(number) + ".tmp";
    return temporary;
}

}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    return TemporaryPath(path, NextWriterNumber());
}

bool IsTemporaryFor(const std::filesystem::path& path, const std::filesystem::path& candidate) {
    if (candidate.parent_path() != path.parent_path()) return false;
    const std::string name = path.filename().string();
    const std::string other = candidate.filename().string();
    if (other == name + ".tmp") return true;
    if (other.size() <= name.size() + 5 || other.compare(0, name.size() + 1, name + ".") != 0 ||
        !other.ends_with(".tmp")) {
        return false;
    }
    const std::string_view middle =
        std::string_view(other).substr(name.size() + 1, other.size() - name.size() - 5);
    const std::size_t dash = middle.find('-');
    const auto digits = [](std::string_view s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash != std::string_view::npos && digits(middle.substr(0, dash)) &&
           digits(middle.substr(dash + 1));
}

int RemoveStaleTemporaries(const std::filesystem::path& path) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(path.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!IsTemporaryFor(path, it->path())) continue;
        std::error_code ignored;
        if (std::filesystem::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // Each thread writes under a number of its own and keeps it while its renames take the
    // file away: a new name for every save costs the file system a new directory entry each
    // time. A name found taken (left behind by a write that failed) is given up for a new one.
    static thread_local unsigned mine = NextWriterNumber();
    constexpr int kTries = 8;
    std::filesystem::path temporary;
    int opened = -1;
    for (int attempt = 0; opened < 0 && attempt < kTries; ++attempt) {
        temporary = TemporaryPath(path, mine);
        // O_EXCL: a name left by another writer is never taken over.
        opened =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (opened < 0 && errno != EEXIST) break;
        if (opened < 0) mine = NextWriterNumber();
    }
    Descriptor fd(opened);
    if (fd.get() < 0) ThrowErrno(errno, "cannot create", temporary);
    try {
        WriteAll(fd.get(), bytes, temporary);
        if (::fsync(fd.get()) != 0) ThrowErrno(errno, "cannot flush", temporary);
        if (fd.Close() != 0) ThrowErrno(errno, "cannot close", temporary);
        // No fsync of the folder afterwards: without it a power cut may undo the rename, which
        // still leaves the old file whole, and the next save writes the new one again.
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            ThrowErrno(errno, "cannot rename over", path);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

std::string NonFileKind(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
    return KindOf(info.st_mode);
}

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // The type is checked before opening: opening a pipe waits for a writer, and opening a
    // device may do something. O_NONBLOCK covers a swap between the check and the open.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) ThrowErrno(errno, "cannot open", path);
    if (!S_ISREG(info.st_mode)) NotAFile(info, path);
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) ThrowErrno(errno, "cannot open", path);
    if (::fstat(fd.get(), &info) != 0) ThrowErrno(errno, "cannot inspect", path);
    if (!S_ISREG(info.st_mode)) NotAFile(info, path);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        throw std::length_error(path.string() + " is " + std::to_string(info.st_size) +
                                " bytes, above the limit of " + std::to_string(maxBytes));
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, "cannot read", path);
        }
        if (n == 0) break;  // the file shrank while we read it
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

std::filesystem::path KeepAside(const std::filesystem::path& path, std::string_view suffix,
                                bool copy) {
    std::filesystem::path kept = path;
    kept += suffix;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(kept)); ++n) {
        kept = path;
        kept += std::string(suffix) + "." + std::to_string(n);
    }
    if (copy) {
        try {
            std::filesystem::copy_file(path, kept);
        } catch (...) {
            // A copy cut short (a full disk) must not pass for the file as it was.
            std::error_code ignored;
            std::filesystem::remove(kept, ignored);
            throw;
        }
    } else {
        std::filesystem::rename(path, kept);
    }
    return kept;
}

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, std::string& problem) {
    Release();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot open " + folder.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::Busy;
        problem = "cannot lock " + folder.string() + ": " + std::strerror(error);
        return Result::Failed;
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0) {
        problem = "cannot inspect " + folder.string() + ": " + std::strerror(errno);
        ::close(fd);
        return Result::Failed;
    }
    fd_ = fd;
    device_ = held.st_dev;
    inode_ = held.st_ino;
    return Result::Locked;
}

bool FolderLock::Holds(const std::filesystem::path& folder) const {
    if (fd_ < 0) return false;
    struct stat now {};
    return ::stat(folder.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_;
}

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace vb
