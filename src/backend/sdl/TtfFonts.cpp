/*
 * Opens fonts on demand and measures text with them. Both measuring methods get their font from
 * Font, so a mere measurement can open a font or empty the cache.
 */
#include "backend/sdl/TtfFonts.hpp"

#include <SDL_ttf.h>

#include <string>

#include "platform/Log.hpp"

namespace vb {
namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Sizes come and go as windows resize: past this many, start over rather than grow.
constexpr std::size_t kMaxFonts = 48;
}  // namespace

TtfFonts::TtfFonts() {
    ttf_ = TTF_Init() == 0;
    if (!ttf_) Log::Warning(std::string("text is off: ") + TTF_GetError());
}

TtfFonts::~TtfFonts() {
    // Fonts must be closed before TTF_Quit, which shuts down the library they belong to.
    for (auto& [_, f] : fonts_) TTF_CloseFont(f);
    if (ttf_) TTF_Quit();
}

TTF_Font* TtfFonts::Font(int pixels, bool bold) {
    if (!ttf_) return nullptr;
    const auto key = std::make_pair(pixels, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (fonts_.size() >= kMaxFonts) {
        // Pointers handed out earlier die here, so a caller must not keep one across another call
        // to Font.
        for (auto& [_, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }
    TTF_Font* font = TTF_OpenFont(bold ? kBold : kRegular, pixels);
    if (!font && !warned_) {
        warned_ = true;
        Log::Warning(std::string("the DejaVu fonts cannot be opened (") + TTF_GetError() +
                     "): no text");
    }
    // A failed open is not stored: the next call tries again, without a second warning.
    if (font) fonts_[key] = font;
    return font;
}

float TtfFonts::LineWidth(std::string_view utf8, int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    if (!font || utf8.empty()) return 0.0f;
    int w = 0, h = 0;
    // A string_view need not end in a zero byte, which TTF_SizeUTF8 relies on.
    const std::string text(utf8);
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

float TtfFonts::LineSkip(int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(pixelSize);
}

}  // namespace vb
