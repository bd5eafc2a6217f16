/*
 * Checks where UI elements land, from anchor arithmetic up to rendered pixels. The first tests set
 * layout fields on a RectTransform and compare its screen rectangle, or hit tests against it, with
 * values worked out by hand. The next ties element positions to world coordinates for overlay and
 * camera canvases. The last two draw into a small 320 by 180 world whose reference resolution is
 * the same, so that one canvas unit is one pixel and colours can be read at known places. Screen
 * coordinates grow upwards from the bottom-left corner.
 */
#include <gtest/gtest.h>

#include "UiWorld.hpp"
#include "platform/Camera.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace vb::test {
namespace {

// Overwrites all five layout fields, so one element can be reused from case to case with nothing
// left over. The object must already have a RectTransform, since the pointer is dereferenced
// unchecked.
RectTransform& Place(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 at,
                     Vec2 size) {
    auto& rt = *o.GetComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return rt;
}

// The element's rectangle on the screen, as {left, bottom, right, top}.
std::array<float, 4> OnScreen(const RectTransform& rt) {
    // The local rectangle is carried through the full transform and then boxed, so for a turned
    // element this is the upright box around it, not its own outline.
    const Rect r = rt.LocalToScreen().Bounds(rt.LocalRect());
    return {r.min.x, r.min.y, r.max.x, r.max.y};
}

void ExpectRect(const std::array<float, 4>& got, const std::array<float, 4>& want,
                const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.05f) << what << " side " << i;
}

TEST(UiLayout, AnchorsPivotsAndSizesPlaceRectanglesOnTheReferenceScreen) {
    UiWorld w;
    GameObject& o = w.Element("E", {}, {});
    // The size is added to the span between the anchors, so it is the plain size when they
    // coincide and an inset when they differ. For the top bar, the width is 1280 - 16 = 1264
    // centred on 640, giving 8 to 1272; its top is 720 - 8 = 712 and its bottom 712 - 40 = 672.
    const struct {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, at, size;
        std::array<float, 4> screen;
    } cases[] = {
        {"middle",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {590, 335, 690, 385}},
        {"top-left corner, 20 in",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -20},
         {200, 60},
         {20, 640, 220, 700}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {1220, 10, 1270, 60}},
        {"filling the canvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        {"a top bar, inset 8", {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-16, 40}, {8, 672, 1272, 712}},
    };
    for (const auto& c : cases) {
        ExpectRect(OnScreen(Place(o, c.anchorMin, c.anchorMax, c.pivot, c.at, c.size)), c.screen,
                   c.name);
    }
    // Children lay out against their parent's rectangle.
    Place(o, {0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 100});
    // The parent now covers 20 to 220 across and 600 to 700 up. Pinned to its bottom-right corner,
    // a 40-unit child covers 180 to 220 and 600 to 640.
    GameObject& child = w.Element("Child", {}, {}, &o);
    ExpectRect(OnScreen(Place(child, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {40, 40})),
               {180, 600, 220, 640}, "child");
}

TEST(UiLayout, TheCanvasScalesWithTheWindowAndCornersStayInTheirCorners) {
    // A match of 0 takes the width ratio, 1 takes the height ratio, and 0.5 their geometric mean.
    // At 1280 x 960 the ratios are 1 and 1.333, so the middle setting gives about 1.155, not the
    // 1.167 of a plain average.
    const struct {
        Vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1280, 720}, 0.5f, 1.0f}, {{2560, 1440}, 0.5f, 2.0f},
        {{640, 360}, 0.0f, 0.5f},  {{1280, 960}, 1.0f, 960.0f / 720.0f},
        {{1280, 960}, 0.0f, 1.0f}, {{1280, 960}, 0.5f, std::sqrt(960.0f / 720.0f)},
    };
    for (const auto& c : cases) {
        UiWorld w(c.screen);
        w.canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(w.canvas.ScaleFactor(), c.scale, 1e-4) << c.screen.x << "x" << c.screen.y;
        RectTransform& rt =
            Place(w.Element("Coins", {}, {}), {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 40});
        const float k = c.scale;
        // Both the 20-unit margin and the 100 by 40 size grow with the scale. At 2560 x 1440 with
        // a scale of 2, the left edge is 2560 - 240 = 2320 and the bottom is 1440 - 120 = 1320.
        ExpectRect(
            OnScreen(rt),
            {c.screen.x - 120 * k, c.screen.y - 60 * k, c.screen.x - 20 * k, c.screen.y - 20 * k},
            "top-right");
    }
}

TEST(UiLayout, RectangleTestsFollowTurnedAndScaledElements) {
    UiWorld w;
    GameObject& piece = w.Element("Pipe", {0, 0}, {200, 20});
    // The piece reaches 100 pixels to each side but only 10 up and down, so a point 90 away is
    // inside along its length and outside across it. A quarter turn swaps the two answers.
    const Vec2 along{90, 0}, across{0, 90};
    EXPECT_TRUE(
        RectangleContainsScreenPoint(*piece.GetComponent<RectTransform>(), Vec2{640, 360} + along));
    EXPECT_FALSE(RectangleContainsScreenPoint(*piece.GetComponent<RectTransform>(),
                                              Vec2{640, 360} + across));
    piece.transform().SetLocalRotation(90);
    EXPECT_FALSE(
        RectangleContainsScreenPoint(*piece.GetComponent<RectTransform>(), Vec2{640, 360} + along));
    EXPECT_TRUE(RectangleContainsScreenPoint(*piece.GetComponent<RectTransform>(),
                                             Vec2{640, 360} + across));
    // Scale applies along the piece's own length, which now points up, so it reaches only 50
    // pixels and the point 90 above falls outside.
    piece.transform().SetLocalScale({0.5f, 1});
    EXPECT_FALSE(RectangleContainsScreenPoint(*piece.GetComponent<RectTransform>(),
                                              Vec2{640, 360} + across));
    Vec2 local;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*piece.GetComponent<RectTransform>(), {640, 400},
                                                   local));
    EXPECT_NEAR(local.x, 80, 1e-3);  // 40 pixels up is 80 units along the halved, turned piece
    EXPECT_NEAR(local.y, 0, 1e-3);
    // Outside every canvas there is no rectangle.
    GameObject& loose = w.world.Make("Loose");
    loose.AddComponent<RectTransform>();
    EXPECT_FALSE(RectangleContainsScreenPoint(*loose.GetComponent<RectTransform>(), {640, 360}));
}

TEST(UiLayout, ElementsHaveWorldPositionsAndFollowPositionsGameCodeWrites) {
    UiWorld w;
    GameObject& end = w.Element("End", {-200, 100}, {40, 40});
    w.Step();
    // An overlay canvas's world is the screen.
    EXPECT_EQ(end.transform().Position(), Vec2(440, 460));
    // Writing a world position is turned back into an anchored one: {700, 300} less the screen's
    // middle {640, 360} is {60, -60}. Without that, the next layout could put the element back
    // where it was.
    end.transform().SetPosition({700, 300});
    w.Step();
    EXPECT_EQ(end.GetComponent<RectTransform>()->anchoredPosition, Vec2(60, -60));
    EXPECT_EQ(end.transform().Position(), Vec2(700, 300));
    EXPECT_TRUE(RectangleContainsScreenPoint(*end.GetComponent<RectTransform>(), {715, 285}));

    // A camera canvas sits in the world in front of its camera.
    GameObject& camObject = w.world.Make("Camera");
    Camera& cam = camObject.AddComponent<Camera>();
    // This is half the view's height, so 10 world units cover the 720 pixels.
    cam.orthographicSize = 5;
    camObject.transform().SetPosition({30, -10});
    w.canvas.renderMode = RenderMode::ScreenSpaceCamera;
    w.canvas.worldCamera = &cam;
    w.Step();
    const Vec2 world = end.transform().Position();
    EXPECT_NEAR(world.x, 30 + 60 / 72.0f, 1e-3);  // 72 pixels a unit on a 720-pixel screen
    EXPECT_NEAR(world.y, -10 - 60 / 72.0f, 1e-3);
    // Changing the render mode moves the element in the world but must leave it at the same pixel,
    // so projecting it through the camera gives {700, 300} again.
    const Vec2 onScreen = cam.WorldToScreenPoint(world);
    EXPECT_NEAR(onScreen.x, 700, 1e-2);
    EXPECT_NEAR(onScreen.y, 300, 1e-2);
    // The pointer's point in the canvas's world, where a wire's line ends.
    const Vec2 under = w.canvas.ScreenToWorldPoint({700, 300});
    EXPECT_NEAR(under.x, world.x, 1e-3);
    EXPECT_NEAR(under.y, world.y, 1e-3);
    EXPECT_NEAR(w.canvas.ScreenToCanvasPoint({700, 300}).x, 60, 1e-3);
}

TEST(UiLayout, CanvasesDrawInOrderAndLaterSiblingsOverEarlierOnes) {
    UiWorld w({320, 180}, true);
    w.canvas.referenceResolution = {320, 180};
    const auto image = [&](const char* name, Vec2 at, Color color, GameObject* parent) {
        GameObject& o = w.Element(name, at, {40, 40}, parent);
        o.AddComponent<Image>().color = color;
        return &o;
    };
    image("Red", {0, 0}, {1, 0, 0, 1}, nullptr);
    image("Green", {10, 0}, {0, 1, 0, 1}, nullptr);
    GameObject& second = w.world.Make("Second");
    second.AddComponent<Canvas>().referenceResolution = {320, 180};
    image("Blue", {-10, 0}, {0, 0, 1, 1}, &second);
    w.Step();
    // Across the screen red covers 140 to 180, green 150 to 190 and blue 130 to 170. All three
    // overlap at 160, while 185 has only green and 135 only blue, which shows that nothing was
    // lost when the order changes.
    EXPECT_EQ(w.Rgb(160 + 25, 90), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(w.Rgb(160, 90), (std::array<int, 3>{0, 0, 255})) << "the canvas made later";
    w.canvas.sortingOrder = 3;
    w.Step();
    EXPECT_EQ(w.Rgb(160, 90), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(w.Rgb(160 - 25, 90), (std::array<int, 3>{0, 0, 255}));
    // A line inside an overlay canvas is drawn in its world: screen pixels.
    GameObject& wire = w.world.Make("Wire", &w.canvasObject);
    auto& line = wire.AddComponent<LineRenderer>();
    line.SetPositions({{0, 20}, {320, 20}});
    line.SetWidth(4);
    line.startColor = line.endColor = Color{1, 1, 0, 1};
    w.Step();
    EXPECT_EQ(w.Rgb(160, 20), (std::array<int, 3>{255, 255, 0}));
    // A width of 4 centred on 20 reaches from 18 to 22, so 26 is background.
    EXPECT_EQ(w.Rgb(160, 26), (std::array<int, 3>{0, 0, 0}));
}

TEST(UiLayout, FilledImagesShowTheirShareAndTextDrawsInItsBox) {
    UiWorld w({320, 180}, true);
    w.canvas.referenceResolution = {320, 180};
    GameObject& timer = w.Element("Timer", {0, 0}, {100, 100});
    Image& image = timer.AddComponent<Image>();
    image.imageType = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.fillOrigin = 2;  // from the top, clockwise
    image.fillAmount = 0.25f;
    // Each probe looks at the middle of one quadrant and reads only the red channel, which is
    // enough to tell the image from the black background.
    const auto lit = [&](Vec2 offset) { return w.Rgb(Vec2{160, 90} + offset)[0] > 0; };
    w.Step();
    EXPECT_TRUE(lit({20, 20}));
    EXPECT_FALSE(lit({-20, 20}));
    EXPECT_FALSE(lit({20, -20}));
    EXPECT_FALSE(lit({-20, -20}));
    // Three quarters clockwise from the top leave only the upper-left quadrant dark.
    image.fillAmount = 0.75f;
    w.Step();
    EXPECT_TRUE(lit({20, -20}));
    EXPECT_TRUE(lit({-20, -20}));
    EXPECT_FALSE(lit({-20, 20}));
    image.fillMethod = FillMethod::Horizontal;
    image.fillOrigin = 0;
    image.fillAmount = 0.5f;
    w.Step();
    EXPECT_TRUE(lit({-20, 30}));
    EXPECT_FALSE(lit({20, 30}));
    image.fillAmount = 0.0f;
    w.Step();
    EXPECT_FALSE(lit({-20, 0}));

    // Glyphs land inside the label's box, in its colour.
    timer.SetActive(false);
    GameObject& label = w.Element("Label", {0, 0}, {200, 40});
    Text& text = label.AddComponent<Text>();
    text.text = "Ёж 42";
    text.color = {0, 1, 0, 1};
    text.fontSize = 30;
    w.Step();
    // A 200 by 40 box around {160, 90} covers 60 to 259 across and 70 to 109 up. The count shows
    // that enough was drawn and nothing spilled out; it does not tell which glyphs were drawn.
    int inside = 0, outside = 0;
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (w.Rgb(x, y)[1] == 0) continue;
            (x >= 60 && x < 260 && y >= 70 && y < 110 ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace vb::test
