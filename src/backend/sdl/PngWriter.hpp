#pragma once
// A small PNG encoder for screenshots: 8-bit RGBA, no filtering, stored
// (uncompressed) deflate blocks, so it needs no zlib.
#include <cstdint>
#include <string>
#include <vector>

namespace vb {

// `rgba` holds `height` rows of `width` pixels from the top row down, each
// row `pitch` bytes apart.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgba, int pitch);
// False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba, int pitch);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);

}  // namespace vb
