#include "platform/storage/FileStore.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    return temporary;
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path temporary = TemporaryPathFor(path);
    Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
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

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) ThrowErrno(errno, "cannot open", path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) ThrowErrno(errno, "cannot inspect", path);
    if (!S_ISREG(info.st_mode)) {
        ThrowErrno(S_ISDIR(info.st_mode) ? EISDIR : EINVAL, "cannot read", path);
    }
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

}  // namespace vb
