/*
 * Checks sheet art from both ends: three tests draw small worlds and read single pixels back, and
 * the last calls ArtSheet directly. In the drawn tests a change to a component shows only after
 * the next Step, so each group of pixel checks follows one. Colours are compared exactly, which is
 * why the sampled points keep clear of the edges between colours.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "StrictLog.hpp"
#include "backend/sdl/ArtRaster.hpp"
#include "platform/render/DrawWorld.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace vb::test {
namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kMagenta{255, 0, 255};

// The returned reference belongs to the object made in w, so it must not be used after that world
// is gone.
SpriteRenderer& Sprite(DrawWorld& w, const std::string& look, Vec2 at) {
    GameObject& o = w.world.Make(look);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = look;
    return r;
}

// 18 pixels a unit (a 320 x 180 screen, 10 units high): each test look is an 18-pixel square.
TEST(Art, AFrameOfASheetIsDrawnWhereItsLookSaysMirroredTurnedAndTinted) {
    DrawWorld w;
    Camera& cam = w.MakeCamera();
    Sprite(w, "art_red", {-3, 0});
    SpriteRenderer& split = Sprite(w, "art_split", {0, 0});
    Sprite(w, "art_whole", {3.5f, 0});
    Sprite(w, "art_labelled", {0, 3});
    w.Step();
    // World points go through the camera at each call, so the checks can be written in units from
    // a sprite's centre.
    const auto at = [&](Vec2 p) { return w.Rgb(cam.WorldToScreenPoint(p)); };
    // A label is written over its picture's middle; the picture shows round it.
    EXPECT_EQ(at({-0.4f, 3.4f}), kRed);
    EXPECT_EQ(at({-3, 0}), kRed);
    // The square is one unit wide and centred on -3, so it ends at -3.5 and this point falls on
    // the black background.
    EXPECT_EQ(at({-3.6f, 0}), (Rgb{0, 0, 0})) << "the frame ends at its size";
    // The second cell alone: green on its left, blue on its right.
    EXPECT_EQ(at({-0.25f, 0.3f}), kGreen);
    EXPECT_EQ(at({0.25f, -0.3f}), kBlue);
    // The whole sheet: both cells side by side.
    EXPECT_EQ(at({3.0f, 0}), kRed);
    // This point is 0.85 right of the centre, beyond the 0.5 a single cell would reach.
    EXPECT_EQ(at({4.35f, 0}), kBlue);

    split.flipX = true;
    split.color = Color{1, 1, 1, 1};
    w.Step();
    EXPECT_EQ(at({-0.25f, 0}), kBlue);
    EXPECT_EQ(at({0.25f, 0}), kGreen);

    split.flipX = false;
    // A quarter turn takes the point (0.3, 0) to (0, 0.3), which brings the blue half up.
    split.transform().SetRotation(90);  // its right half now on top
    // Halving red alone alters neither pure green nor pure blue, so the turn can still be read
    // from the same two colours.
    split.color = Color{0.5f, 1, 1, 1};
    w.Step();
    EXPECT_EQ(at({0, 0.3f}), kBlue);
    EXPECT_EQ(at({0, -0.3f}), kGreen);
    split.transform().SetRotation(0);
    split.color = Color{1, 0, 1, 1};  // the tint multiplies: green goes black, blue stays
    w.Step();
    EXPECT_EQ(at({-0.25f, 0}), (Rgb{0, 0, 0}));
    EXPECT_EQ(at({0.25f, 0}), kBlue);
}

TEST(Art, AFilledImageShowsOnlyItsShareOfThePicture) {
    DrawWorld w;
    w.MakeCamera();
    GameObject& canvasObject = w.world.Make("Canvas");
    // The reference matches the 320 x 180 screen, so one canvas unit is one pixel.
    canvasObject.AddComponent<Canvas>().referenceResolution = {320, 180};
    GameObject& o = w.world.Make("Bar", &canvasObject);
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    // Centred on x = 160, the bar spans 110 to 210. A quarter of it ends at 135, so 120 is inside
    // the share and 200 outside.
    rect.sizeDelta = {100, 50};
    auto& image = o.AddComponent<Image>();
    image.sprite = "art_whole";
    image.imageType = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    image.fillOrigin = 0;
    image.fillAmount = 0.25f;
    w.Step();
    EXPECT_EQ(w.Rgb(120, 90), kRed);            // the first quarter, from the left
    EXPECT_EQ(w.Rgb(200, 90), (Rgb{0, 0, 0}));  // past the share
    image.fillAmount = 1.0f;
    w.Step();
    // At full width, 200 is nine tenths of the way along, in the blue half of the second cell.
    EXPECT_EQ(w.Rgb(200, 90), kBlue);
}

TEST(Art, AFileThatCannotBeUsedIsNamedOnceAndShowsAMagentaPlaceholder) {
    // Each look is paired with the line it must log. Frames count from 0, so frame 2 is already
    // past a row of two.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"art_missing", "art/missing.svg is missing"},
        {"art_truncated", "art/truncated.svg has an unfinished <svg> element"},
        {"art_garbage", "art/garbage.svg is neither an SVG nor a PNG file"},
        {"art_no_frame", "art/cells.svg (frame 2) has no frame 2: its row holds 2"},
    };
    for (const auto& [look, line] : cases) {
        // Made before the world, so it is listening by the time the look is first drawn.
        ExpectLoggedError expected(line);
        DrawWorld w;
        Camera& cam = w.MakeCamera();
        Sprite(w, look, {0, 0});
        Sprite(w, look, {2, 0});
        // Two copies over three frames would log up to six times if the failure were not
        // remembered.
        w.Step(3);
        // Magenta away from the placeholder's black cross, on every copy and frame.
        EXPECT_EQ(w.Rgb(cam.WorldToScreenPoint({0.3f, 0})), kMagenta) << look;
        EXPECT_EQ(w.Rgb(cam.WorldToScreenPoint({2.3f, 0})), kMagenta) << look;
        EXPECT_EQ(expected.Count(), 1) << look;
    }
}

TEST(Art, EveryFrameRastersAtExactlyItsSizeAndTheSameEachTime) {
    const std::string svg =
        R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 10">)"
        R"(<circle cx="5" cy="5" r="4" fill="#ff0000"/><circle cx="15" cy="5" r="4" fill="#00ff00"/>)"
        R"(<circle cx="25" cy="5" r="4" fill="#0000ff"/></svg>)";
    const ArtSheet sheet(svg);
    ASSERT_TRUE(sheet.IsSvg());
    // A cell is as wide as the sheet's height times the aspect: 10 gives three cells across 30,
    // and 15 gives two.
    EXPECT_EQ(sheet.Frames(1.0f), 3);
    EXPECT_EQ(sheet.Frames(1.5f), 2);
    // The sizes include an odd one and one whose shape differs from the square cell; the surface
    // must match the request either way.
    for (const auto& [w, h] : {std::pair{7, 7}, std::pair{64, 64}, std::pair{33, 20}}) {
        SDL_Surface* a = sheet.Rasterise(2, 1.0f, w, h);
        SDL_Surface* b = sheet.Rasterise(2, 1.0f, w, h);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->w, w);
        EXPECT_EQ(a->h, h);
        const auto* p = static_cast<const std::uint8_t*>(a->pixels);
        // Rows are pitch bytes apart and pixels 4 bytes wide, so for 7 x 7 the middle is 3 * pitch
        // + 12. Byte 0 is read as red and byte 2 as blue.
        const std::size_t middle = static_cast<std::size_t>(h / 2) * a->pitch + (w / 2) * 4;
        EXPECT_EQ(p[middle + 2], 255) << "the third cell is the blue one";
        EXPECT_EQ(p[middle + 0], 0);
        // Rows are compared one at a time over w * 4 bytes, because any padding up to the pitch is
        // not picture data.
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(std::memcmp(p + y * a->pitch,
                                  static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch,
                                  static_cast<std::size_t>(w) * 4),
                      0);
        // The caller owns each surface Rasterise returns.
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
    // The three cells are frames 0 to 2, so 3 is the first out of range.
    EXPECT_THROW(sheet.Rasterise(3, 1.0f, 8, 8), ArtError);
    // These must fail in the constructor, before any frame is asked for: no data, a cut-off tag, a
    // view of zero width, an unquoted attribute, a tag that merely begins with svg, and a PNG
    // signature with no image after it.
    for (const std::string bad : {"", "<svg", "<svg viewBox='0 0 0 10'/>", "<svg width=10/>",
                                  "<svgfoo/>", "\x89PNG\r\n\x1a\n broken"})
        EXPECT_THROW(ArtSheet{bad}, ArtError) << bad;
}

}  // namespace
}  // namespace vb::test
