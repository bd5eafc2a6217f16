// greyscale: puts a picture beside its grey-scale version, to see whether
// what matters on a floor (the player, enemies, hazards, pick-ups) still
// stands apart without its colours.
//   greyscale IN.png OUT.png    writes OUT: IN on the left, its grey on the right
// The grey is the picture's luma (Rec. 601: 0.299 R + 0.587 G + 0.114 B).
// scripts/greyscale runs it over a screenshot of every floor.
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "backend/sdl/PngWriter.hpp"

namespace {

bool ReadPng(const char* path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "greyscale: %s: %s\n", path, image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "greyscale: %s: %s\n", path, image.message);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: greyscale IN.png OUT.png\n");
        return 2;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> in;
    if (!ReadPng(argv[1], w, h, in)) return 1;
    const std::size_t pitch = static_cast<std::size_t>(w) * 8;
    std::vector<std::uint8_t> out(pitch * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &in[(static_cast<std::size_t>(y) * w + x) * 4];
            std::uint8_t* left = &out[y * pitch + static_cast<std::size_t>(x) * 4];
            std::uint8_t* right = left + static_cast<std::size_t>(w) * 4;
            const auto grey =
                static_cast<std::uint8_t>(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
            for (int c = 0; c < 3; ++c) {
                left[c] = p[c];
                right[c] = grey;
            }
            left[3] = right[3] = 255;
        }
    if (!vb::WritePng(argv[2], w * 2, h, out.data(), static_cast<int>(pitch))) {
        std::fprintf(stderr, "greyscale: %s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
