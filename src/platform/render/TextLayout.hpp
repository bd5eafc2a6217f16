#pragma once
// How a text sits in its box: every text the engine draws (labels, buttons,
// drop-down lists, video cards) is laid out here before a backend draws it,
// so what fits is decided once, with the real font's measures, whatever
// draws it and whatever tests it.
//
// A text keeps its size when it fits. Otherwise it is drawn smaller, a pixel
// at a time, down to `TextStyle::shrinkFloor` of its size; a text that may
// wrap is broken into lines at the box's width at each size. Smaller comes
// before broken: a label that may not wrap, or whose box is one line tall,
// is wrapped only when no size down to the floor holds it on one line, and a
// word is broken between its letters only when no size holds it whole.
//
// A text fits when its widest line is no wider than the box and its lines
// are no taller: the first line's em and a line skip for each line after it
// (the font's space above and below the letters may stick out). When nothing
// fits, the layout at the floor is returned with `fits` false: it is drawn
// so, and the text-fit test names it.
//
// The backend gives the measures (FontMetrics); the size asked for already
// carries the interface's text scale (UISystem::TextScale).
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Painter.hpp"

namespace vb {

class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    // The advance width of one line of text, in pixels.
    virtual float LineWidth(std::string_view utf8, int pixelSize, bool bold) = 0;
    // The distance from one line's baseline to the next.
    virtual float LineSkip(int pixelSize, bool bold) = 0;
};

struct TextLayout {
    int pixelSize = 0;
    std::vector<std::string> lines;
    Vec2 size{};  // widest line, and the height the fit is judged by
    bool fits = false;
};

// Whole pixel sizes, as the fonts are opened.
int TextPixels(float pixelSize);

// The text broken into lines no wider than `width` (at its line breaks only
// when `width` is 0 or less); a word wider than that is broken between its
// letters with `breakWords`, else left whole on a line of its own.
std::vector<std::string> WrapText(FontMetrics& metrics, std::string_view utf8, int pixelSize,
                                  bool bold, float width, bool breakWords = true);

TextLayout LayOutText(FontMetrics& metrics, std::string_view utf8, Vec2 box,
                      const TextStyle& style);

}  // namespace vb
