#pragma once
// A text label (DejaVu Sans, Latin and Cyrillic): `fontSize` in canvas
// units, drawn in `color` (the face colour) inside the rectangle at its
// alignment, wrapped at the rectangle's width. `localisationKey` names the
// entry of the locale tables that will fill the text; until the locales
// exist it is only kept. Labels let the pointer through unless
// `raycastTarget` is set.
#include <string>

#include "platform/render/NamedEnum.hpp"
#include "platform/ui/Graphic.hpp"

namespace vb {

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 24.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    std::string localisationKey;

    void Describe(Fields& f) override {
        f("text", text)("fontSize", fontSize)("bold", bold)("alignment", alignment)("wrap", wrap)(
            "localisationKey", localisationKey);
        DescribeGraphic(f);
    }
    void SetText(std::string value) { text = std::move(value); }
    void DrawUI(UIDrawContext& ctx) override;
};

}  // namespace vb
