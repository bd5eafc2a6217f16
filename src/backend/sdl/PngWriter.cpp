/*
 * Packs rows of RGBA bytes into a PNG in memory and then writes that to a file. An empty vector is
 * the sign of failure between the two steps.
 */
#include "backend/sdl/PngWriter.hpp"

#include <png.h>

#include <fstream>

namespace vb {
namespace {

png_image RgbaImage(int width, int height) {
    // Zeroed first, because libpng expects the fields not set here, its own pointer among them, to
    // start out empty.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return image;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgba, int pitch) {
    if (width <= 0 || height <= 0 || !rgba) return {};
    png_image image = RgbaImage(width, height);
    // The first call only measures; the second writes into a buffer of that size.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba, pitch, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba, pitch, nullptr)) {
        png_image_free(&image);
        return {};
    }
    // libpng sets size to the bytes it really wrote, so this drops whatever the measured size had
    // to spare.
    png.resize(size);
    return png;
}

bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba, int pitch) {
    const std::vector<std::uint8_t> png = EncodePng(width, height, rgba, pitch);
    // Leaves before the file is opened, so a failed encoding does not truncate a picture already
    // there.
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace vb
