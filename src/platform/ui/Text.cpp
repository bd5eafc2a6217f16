#include "platform/ui/Text.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/InputBindings.hpp"
#include "platform/localisation/KeyLabels.hpp"
#include "platform/localisation/Localization.hpp"

namespace vb {

VB_COMPONENT(Text);

void Text::SetLocalisationKey(std::string key) {
    localisationKey = std::move(key);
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
    if (listener_ != 0) gameObject().engine().GetSystem<Localization>().RemoveListener(listener_);
    listener_ = 0;
}

void Text::DrawUI(UIDrawContext& ctx) {
    if (text.empty()) return;
    TextStyle style;
    style.pixelSize = ctx.TextPixels(fontSize);
    style.bold = bold;
    style.color = DrawColor();
    style.anchor = alignment;
    style.wrap = wrap;
    if (style.pixelSize < 2.0f) return;
    ctx.painter.Text(text, ctx.toScreen.Bounds(ctx.rect), style);
}

}  // namespace vb
