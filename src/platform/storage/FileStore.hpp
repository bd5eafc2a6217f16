#pragma once
// Whole-file access for the persistent data folder.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace vb {

// Replaces the file at `path` with `bytes` so that a crash or a full disk at any moment leaves
// either the old file or the new one, whole: the bytes go to "<name>.tmp" in the same folder,
// are flushed to disk, and the temporary file is then renamed over the old one.
// Throws std::system_error (and leaves the old file alone) when any step fails.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The temporary file WriteFileAtomically writes before its rename.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

// Reads the whole file. Throws std::system_error when it cannot be read and std::length_error
// when it is larger than `maxBytes`.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace vb
