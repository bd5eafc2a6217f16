#include "platform/ui/Text.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(Text);

void Text::DrawUI(UIDrawContext& ctx) {
    if (text.empty()) return;
    TextStyle style;
    style.pixelSize = fontSize * ctx.toScreen.ScaleY();
    style.bold = bold;
    style.color = DrawColor();
    style.anchor = alignment;
    style.wrap = wrap;
    if (style.pixelSize < 2.0f) return;
    ctx.painter.Text(text, ctx.toScreen.Bounds(ctx.rect), style);
}

}  // namespace vb
