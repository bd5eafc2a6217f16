/*
 * Checks the picture path from the encoder up to the whole game. Known pixels go through the
 * encoder and back, then a small world is drawn and sampled at two points, and last the real
 * program runs in a child process and its file is examined. Every picture is read back through
 * libpng, so the encoder is never judged by its own code.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "PngReader.hpp"
#include "TestWorld.hpp"
#include "backend/sdl/PngWriter.hpp"
#include "platform/render/DrawWorld.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb::test {
namespace {

TEST(Png, PixelsComeBackExactlyFromTheRowsGiven) {
    // Small and large pictures, rows with padding after the pixels.
    for (const auto& [w, h, pitch] : {std::tuple{3, 2, 16}, std::tuple{300, 120, 1200}}) {
        // A row of 3 pixels takes 12 bytes, so a pitch of 16 leaves 4 bytes of padding, while 300
        // pixels fill their 1200 bytes exactly. An encoder that ignored the pitch would shift the
        // second row of the small picture.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pitch) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 4; ++x)
                pixels[static_cast<std::size_t>(y * pitch + x)] =
                    static_cast<std::uint8_t>(x * 7 + y * 13);
        const DecodedPng png = DecodePng(EncodePng(w, h, pixels.data(), pitch));
        ASSERT_EQ(png.width, w);
        ASSERT_EQ(png.height, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 4; ++x)
                ASSERT_EQ(png.rgba[static_cast<std::size_t>(y * w * 4 + x)],
                          pixels[static_cast<std::size_t>(y * pitch + x)]);
    }
}

TEST(Screenshot, TheHeadlessBackendPicturesOnlyFramesItDrew) {
    const std::string path =
        testing::TempDir() + "vb-headless-" + std::to_string(getpid()) + ".png";
    HeadlessBackend quiet;
    EXPECT_FALSE(quiet.Screenshot(path));
    DrawWorld w({64, 48});
    EXPECT_FALSE(w.backend.Screenshot(path)) << "nothing drawn yet";
    w.MakeCamera(1.0f, Color{0, 0, 1, 1});
    w.world.Make("Dot").AddComponent<SpriteRenderer>().sprite = "red";
    w.Step();
    ASSERT_TRUE(w.backend.Screenshot(path));
    const DecodedPng png = ReadPngFile(path);
    ASSERT_EQ(png.width, 64);
    ASSERT_EQ(png.height, 48);
    const auto at = [&](int x, int y) {  // rows top first in the file
        // Four bytes a pixel and 64 pixels a row: the centre (32, 24) starts at byte (24 * 64 +
        // 32) * 4 = 6272.
        const std::size_t i = (static_cast<std::size_t>(y) * 64 + x) * 4;
        return std::array<int, 4>{png.rgba[i], png.rgba[i + 1], png.rgba[i + 2], png.rgba[i + 3]};
    };
    EXPECT_EQ(at(32, 24), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(at(1, 1), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST(Screenshot, TheGameWritesANonBlankPictureOfTheDemoWithoutADisplay) {
    const std::string path = testing::TempDir() + "vb-demo-" + std::to_string(getpid()) + ".png";
    // A file left over from an earlier process with the same number must not pass for this run's
    // picture.
    std::remove(path.c_str());
    const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + VB_EXECUTABLE +
                            " --headless --scene Demo --frames 30 --screenshot " + path;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const DecodedPng png = ReadPngFile(path);
    EXPECT_EQ(png.width, 1280);
    EXPECT_EQ(png.height, 720);
    // A blank picture would have a single colour.
    EXPECT_GT(DistinctColours(png), 50u);
    // Compressed: far smaller than the frame's raw pixels.
    EXPECT_LT(std::filesystem::file_size(path), 1280u * 720u * 4u / 8u);
}

}  // namespace
}  // namespace vb::test
