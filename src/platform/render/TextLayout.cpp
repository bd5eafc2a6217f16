/*
 * Fits text into a box by trying one layout after another until one passes. LayOutText rounds the
 * style's size to whole pixels, then has WrapText split the text at its line breaks and, when
 * given a width, pack words greedily into lines. Measure turns those lines into a size to hold
 * against the box. No state is kept between attempts, so each one wraps and measures afresh
 * through the caller's FontMetrics.
 */
#include "platform/render/TextLayout.hpp"

#include <algorithm>
#include <cmath>

namespace vb {
namespace {

constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 400;
// Rounding in the font's own measures: a text that fits to the pixel fits.
constexpr float kSlack = 0.5f;

// The byte length of the UTF-8 character starting at `s[i]`.
std::size_t CharLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 1;
    // A sequence cut off by the end of the text is clipped to the bytes left. With a stray byte
    // counting as 1, the result is at least 1, so BreakWord moves on even in malformed UTF-8.
    return std::min(n, s.size() - i);
}

// Breaks a word wider than the line between its letters.
void BreakWord(FontMetrics& metrics, std::string_view word, int px, bool bold, float width,
               std::vector<std::string>& lines, std::string& line) {
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t n = CharLength(word, i);
        std::string longer = line + std::string(word.substr(i, n));
        // A letter wider than the line still goes on an empty one, so no empty line is pushed.
        if (!line.empty() && metrics.LineWidth(longer, px, bold) > width + kSlack) {
            lines.push_back(std::move(line));
            line = std::string(word.substr(i, n));
        } else {
            line = std::move(longer);
        }
        i += n;
    }
}

void WrapParagraph(FontMetrics& metrics, std::string_view text, int px, bool bold, float width,
                   bool breakWords, std::vector<std::string>& lines) {
    std::string line;
    std::size_t start = 0;
    bool any = false;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        // Stepping past the space, or past the end after the last word, is what ends the loop.
        start = end + 1;
        // Runs of spaces give empty words, so they shrink to one space and those at either end
        // vanish.
        if (word.empty()) continue;
        any = true;
        const std::string joined =
            line.empty() ? std::string(word) : line + " " + std::string(word);
        if (metrics.LineWidth(joined, px, bold) <= width + kSlack) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        if (!breakWords || metrics.LineWidth(word, px, bold) <= width + kSlack) {
            line = std::string(word);
        } else {
            // The last piece stays in `line`, so the next word can join it.
            BreakWord(metrics, word, px, bold, width, lines, line);
        }
    }
    // A paragraph without words still gives one empty line, which keeps blank lines in the height.
    if (!line.empty() || !any) lines.push_back(std::move(line));
}

// Three lines at 20 pixels with a skip of 24 are 20 + 2 * 24 = 68 tall.
Vec2 Measure(FontMetrics& metrics, const std::vector<std::string>& lines, int px, bool bold) {
    float widest = 0.0f;
    for (const std::string& line : lines)
        widest = std::max(widest, metrics.LineWidth(line, px, bold));
    const float skips = lines.empty() ? 0.0f : static_cast<float>(lines.size() - 1);
    return {widest, static_cast<float>(px) + skips * metrics.LineSkip(px, bold)};
}

}  // namespace

int TextPixels(float pixelSize) {
    // Written as a negation so that NaN ends here too; the cap below keeps huge sizes within int
    // before the cast.
    if (!(pixelSize > 0.0f)) return kMinPixels;
    return std::clamp(static_cast<int>(std::lround(std::min(pixelSize, 1e6f))), kMinPixels,
                      kMaxPixels);
}

std::vector<std::string> WrapText(FontMetrics& metrics, std::string_view utf8, int pixelSize,
                                  bool bold, float width, bool breakWords) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = utf8.find('\n', start);
        const std::string_view paragraph = utf8.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (width > 0.0f) {
            WrapParagraph(metrics, paragraph, pixelSize, bold, width, breakWords, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

TextLayout LayOutText(FontMetrics& metrics, std::string_view utf8, Vec2 box,
                      const TextStyle& style) {
    const int nominal = TextPixels(style.pixelSize);
    const float shrink = std::clamp(style.shrinkFloor, 0.0f, 1.0f);
    // The smallest size tried: 20 pixels with a floor of 0.6 stops at 12.
    const int floor = std::min(nominal, TextPixels(static_cast<float>(nominal) * shrink));
    const auto fitsBox = [&](const Vec2 size) {
        // The slack matches the one used in wrapping, so a line accepted there is not refused
        // here.
        return size.x <= box.x + kSlack && size.y <= box.y + kSlack;
    };
    const auto attempt = [&](int px, bool wrap, bool breakWords) {
        TextLayout layout;
        layout.pixelSize = px;
        layout.lines = WrapText(metrics, utf8, px, style.bold, wrap ? box.x : 0.0f, breakWords);
        layout.size = Measure(metrics, layout.lines, px, style.bold);
        layout.fits = fitsBox(layout.size);
        return layout;
    };
    // Smaller before broken: whole words first, in the label's own way (on
    // one line in a frame one line tall), then wrapped, then with words broken.
    const bool oneLineFrame =
        box.y + kSlack < static_cast<float>(nominal) + metrics.LineSkip(nominal, style.bold);
    const std::pair<bool, bool> ways[] = {
        {style.wrap && !oneLineFrame, false}, {true, false}, {true, true}};
    for (const auto& [wrap, breakWords] : ways) {
        // Every size is tried before the next way.
        for (int px = nominal; px >= floor; --px)
            if (TextLayout layout = attempt(px, wrap, breakWords); layout.fits) return layout;
    }
    return attempt(floor, style.wrap, style.wrap);
}

}  // namespace vb
