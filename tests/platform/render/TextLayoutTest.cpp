/*
 * Checks that text is fitted into a box by shrinking and wrapping. The first test feeds a font
 * with made-up, exact widths to the layout function, so the expected sizes and line breaks follow
 * by arithmetic. The second draws real words through the UI system and counts bright pixels inside
 * and outside the frame, which also covers the way from the text component to the screen.
 */
#include <gtest/gtest.h>

#include "platform/render/TextLayout.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UISystem.hpp"
#include "platform/ui/UiWorld.hpp"

namespace vb::test {
namespace {

// A font of our own: every character (a UTF-8 sequence counts once) is half
// its pixel size wide, and lines sit 1.2 pixel sizes apart.
class HalfWidth final : public FontMetrics {
  public:
    float LineWidth(std::string_view utf8, int px, bool) override {
        int chars = 0;
        // UTF-8 continuation bytes start with the bits 10, so counting the other bytes counts
        // characters: "Стрелка" is 14 bytes but 7 characters.
        for (const unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
        return static_cast<float>(chars) * static_cast<float>(px) * 0.5f;
    }
    float LineSkip(int px, bool) override { return static_cast<float>(px) * 1.2f; }
};

TEST(TextLayout, ATextKeepsItsSizeShrinksToItsFloorWrapsAndSaysWhenNothingFits) {
    // With this font a line is characters * px / 2 wide. "Settings" in 72 gives 8 * 18 / 2 = 72,
    // so 18. "Стрелка" in 40 would still need 42 at the floor of 12, so it stays at 20 and breaks
    // after 4 letters; in 60 it fits whole at 17 (59.5). "Gold vault" needs 60 at 12 and has 55,
    // so it wraps although wrap is false.
    struct Case {
        const char* what;
        const char* text;
        Vec2 box;
        bool wrap;
        int px;
        std::vector<std::string> lines;
        bool fits;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"fits as it is", "Play", {100, 30}, true, 20, {"Play"}, true},
        {"one line, a little smaller", "Settings", {72, 30}, false, 18, {"Settings"}, true},
        {"wraps at the width before shrinking", "Bank entry", {60, 50}, true, 20,
         {"Bank", "entry"}, true},
        {"a frame one line tall: one line, smaller", "Bank entry", {60, 40}, true, 12,
         {"Bank entry"}, true},
        {"two lines that fit keep their size", "Bank entry", {60, 46}, true, 20,
         {"Bank", "entry"}, true},
        {"too narrow for one line: smaller, in two", "Bank entry", {40, 43}, true, 16,
         {"Bank", "entry"}, true},
        {"a word too wide at every size breaks between letters", "Стрелка", {40, 80}, true, 20,
         {"Стре", "лка"}, true},
        {"a word that fits smaller stays whole", "Стрелка", {60, 80}, true, 17, {"Стрелка"},
         true},
        {"a one-line label wraps only as a last resort", "Gold vault", {55, 50}, false, 20,
         {"Gold", "vault"}, true},
        {"line breaks of its own are kept", "One\nTwo", {200, 60}, true, 20, {"One", "Two"}, true},
        {"nothing fits: the floor, and it says so", "Chambre forte des billets", {40, 12}, true,
         12, {}, false},
    };
    // clang-format on
    HalfWidth font;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextStyle style;
        style.pixelSize = 20.0f;
        style.wrap = c.wrap;
        const TextLayout layout = LayOutText(font, c.text, c.box, style);
        EXPECT_EQ(layout.pixelSize, c.px);
        // An empty list means the lines are not compared.
        if (!c.lines.empty()) {
            EXPECT_EQ(layout.lines, c.lines);
        }
        EXPECT_EQ(layout.fits, c.fits);
        if (c.fits) {
            EXPECT_LE(layout.size.x, c.box.x + 0.5f);
            EXPECT_LE(layout.size.y, c.box.y + 0.5f);
        }
    }
}

// The real font, drawn: the letters of a label stay inside its frame, in the
// languages with the longest words, at any text scale.
TEST(TextLayout, DrawnLettersStayInsideTheirFrameAtEveryTextScale) {
    for (const float scale : {1.0f, 1.25f, 1.5f}) {
        for (const char* words :
             {"Стрелка вправо", "Chambre forte des billets", "Последнее хранилище"}) {
            SCOPED_TRACE(std::string(words) + " at " + std::to_string(scale));
            UiWorld ui({640, 360}, true);
            ui.world.engine.GetSystem<UISystem>().SetTextScale(scale);
            // The reference size equals the screen size, so canvas units and pixels match and the
            // frame is 220 by 90 pixels.
            ui.canvas.referenceResolution = {640, 360};
            GameObject& frame = ui.Element("Frame", {0, 0}, {220, 90});
            Text& text = frame.AddComponent<Text>();
            text.text = words;
            text.fontSize = 22;
            text.bold = true;
            ui.Step();
            const Rect box = Rect::FromCenter(UiWorld::Screen(frame), {220, 90});
            int inside = 0, outside = 0;
            for (int y = 0; y < 360; ++y)
                for (int x = 0; x < 640; ++x) {
                    // Pixels darker than half red are not counted as ink; the 0.5 below tests the
                    // pixel's centre.
                    if (ui.Rgb(x, y)[0] < 128) continue;
                    const bool in =
                        box.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                    (in ? inside : outside) += 1;
                }
            EXPECT_GT(inside, 200) << "the words are drawn";
            EXPECT_EQ(outside, 0) << "and none of them leaves the frame";
        }
    }
    // A size of zero is raised to 4 pixels.
    EXPECT_EQ(TextPixels(0.0f), 4);
}

}  // namespace
}  // namespace vb::test
