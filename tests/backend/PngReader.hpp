/*
 * Decodes a PNG from memory or from a file into tightly packed RGBA rows, and counts the colours
 * in the result. A failure throws, so a test that goes on has a whole picture.
 */
#pragma once
// Reads back the PNGs the game writes, as 8-bit RGBA, through libpng (which
// checks every checksum on the way).
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vb::test {

struct DecodedPng {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

inline DecodedPng DecodePng(const std::vector<std::uint8_t>& png) {
    png_image image{};
    // libpng refuses the structure unless the version is set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        throw std::runtime_error(std::string("PNG: ") + image.message);
    // The read above filled in the file's own format. RGBA must replace it before the buffer is
    // sized, since PNG_IMAGE_SIZE depends on the format.
    image.format = PNG_FORMAT_RGBA;
    DecodedPng out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error("PNG: " + why);
    }
    return out;
}

inline DecodedPng ReadPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": not written");
    return DecodePng(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

// How many different colours the picture has.
inline std::size_t DistinctColours(const DecodedPng& png) {
    std::vector<std::uint32_t> seen;
    // Red, green and blue are packed into one number, so pure red is 0xFF0000. Alpha is left out:
    // pixels that differ in it alone count as one colour.
    for (std::size_t i = 0; i + 3 < png.rgba.size(); i += 4)
        seen.push_back((std::uint32_t{png.rgba[i]} << 16) | (std::uint32_t{png.rgba[i + 1]} << 8) |
                       png.rgba[i + 2]);
    std::sort(seen.begin(), seen.end());
    return static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

}  // namespace vb::test
