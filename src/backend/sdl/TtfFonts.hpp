#pragma once
// The DejaVu fonts through SDL2_ttf, opened once per pixel size and weight:
// what the painter draws text with and what the text layout measures with,
// so a test of what fits measures exactly what is drawn.
#include <map>
#include <string_view>
#include <utility>

#include "platform/render/TextLayout.hpp"

typedef struct _TTF_Font TTF_Font;

namespace vb {

class TtfFonts final : public FontMetrics {
  public:
    TtfFonts();
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    // Null when the fonts cannot be opened (said once in the log).
    TTF_Font* Font(int pixels, bool bold);

    float LineWidth(std::string_view utf8, int pixelSize, bool bold) override;
    float LineSkip(int pixelSize, bool bold) override;

  private:
    bool ttf_ = false;
    bool warned_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace vb
