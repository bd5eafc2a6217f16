#pragma once
// A text label (DejaVu Sans, Latin and Cyrillic): `fontSize` in canvas
// units, drawn in `color` (the face colour) inside the rectangle at its
// alignment, wrapped at the rectangle's width. Labels let the pointer
// through unless `raycastTarget` is set.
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
    void DrawUI(UIDrawContext& ctx) override;

    void OnActivated() override;
    void OnDeactivated() override;

  private:
    void Localise();
    int listener_ = 0;
};

}  // namespace vb
