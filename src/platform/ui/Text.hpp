#pragma once
// A text label (DejaVu Sans, Latin and Cyrillic): `fontSize` in canvas
// units, drawn in `color` (the face colour) inside the rectangle at its
// alignment, wrapped at the rectangle's width, and made smaller when it would
// not fit (render/TextLayout.hpp); on a button it keeps clear of the edges. Labels let the pointer through unless
// `raycastTarget` is set.
//
// A label with a `localisationKey` shows that entry of the selected locale's
// table: `text` is filled from it whenever the label becomes live and again
// the moment the language changes, so `text` (and the dump) always holds
// what is drawn. An entry may name an action's keys, "{Dash}"
// (localisation/KeyLabels.hpp): they follow the bindings too. SetText gives
// a label words of its own and drops its key; SetLocalisationKey switches it
// to another entry.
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
    void SetText(std::string value) {
        localisationKey.clear();
        text = std::move(value);
    }
    void SetLocalisationKey(std::string key);
    // How the label draws `fontSize` canvas units at `pixelSize` screen pixels.
    TextStyle Style(float pixelSize) const;
    // Where its words are laid out, in screen pixels: its rectangle, less a
    // margin at each side when it is the face of a button or another control,
    // so words never run to a button's edges.
    Rect TextBox(const Affine2D& toScreen, const Rect& own, float pixelSize) const;
    static constexpr float kControlMargin = 0.5f;  // of the pixel size, at each side
    void DrawUI(UIDrawContext& ctx) override;

    void OnActivated() override;
    void OnDeactivated() override;

  private:
    void Localise();
    int listener_ = 0;
};

}  // namespace vb
