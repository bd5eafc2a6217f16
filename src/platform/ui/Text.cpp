/*
 * Draws a string in its rectangle, taken either as set or from a localisation key. With a key,
 * activation looks up the text and registers for language changes, each of which rebuilds it;
 * deactivation ends that. Drawing converts the font size to pixels first, since both the style and
 * the side margins depend on it.
 */
#include "platform/ui/Text.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/InputBindings.hpp"
#include "platform/localisation/KeyLabels.hpp"
#include "platform/localisation/Localization.hpp"
#include "platform/ui/Selectable.hpp"

namespace vb {

VB_COMPONENT(Text);

void Text::SetLocalisationKey(std::string key) {
    localisationKey = std::move(key);
    // An inactive text only stores the key, and its next activation does the lookup. An active one
    // keeps the listener it already has.
    if (IsActiveAndEnabled()) OnActivated();
}

void Text::Localise() {
    if (localisationKey.empty()) return;
    Engine& engine = gameObject().engine();
    Localization& localization = engine.GetSystem<Localization>();
    text = FillKeyNames(localization.GetString(localisationKey), localization,
                        engine.GetSystem<InputBindings>());
}

void Text::OnActivated() {
    if (localisationKey.empty()) return;
    Localise();
    if (listener_ == 0)
        listener_ = gameObject().engine().GetSystem<Localization>().AddListener(
            [this](const Locale&) { Localise(); });
}

void Text::OnDeactivated() {
    // The listener captures `this`, so it must not stay registered after the text is deactivated.
    if (listener_ != 0) gameObject().engine().GetSystem<Localization>().RemoveListener(listener_);
    listener_ = 0;
}

TextStyle Text::Style(float pixelSize) const {
    TextStyle style;
    style.pixelSize = pixelSize;
    style.bold = bold;
    style.anchor = alignment;
    style.wrap = wrap;
    return style;
}

Rect Text::TextBox(const Affine2D& toScreen, const Rect& own, float pixelSize) const {
    Rect box = toScreen.Bounds(own);
    const GameObject* parent = gameObject().Parent();
    if (!parent || !parent->GetComponent<Selectable>()) return box;
    // Only text directly under a selectable is inset. The cap leaves at least half the width: a
    // box 40 pixels wide loses at most 10 on each side.
    const float margin = std::min(kControlMargin * pixelSize, box.Width() * 0.25f);
    box.min.x += margin;
    box.max.x -= margin;
    return box;
}

void Text::DrawUI(UIDrawContext& ctx) {
    if (text.empty()) return;
    TextStyle style = Style(ctx.TextPixels(fontSize));
    style.color = DrawColor();
    if (style.pixelSize < 2.0f) return;
    ctx.painter.Text(text, TextBox(ctx.toScreen, ctx.rect, style.pixelSize), style);
}

}  // namespace vb
