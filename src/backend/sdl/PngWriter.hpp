#pragma once
// Screenshots as PNG files (8-bit RGBA, compressed), through libpng.
#include <cstdint>
#include <string>
#include <vector>

namespace vb {

// `rgba` holds `height` rows of `width` pixels from the top row down, each
// row `pitch` bytes apart. Empty when libpng refuses the picture.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgba, int pitch);
// False when the picture cannot be encoded or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba, int pitch);

}  // namespace vb
