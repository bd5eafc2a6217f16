#pragma once
// The base of every UI element: it lives in a canvas, draws into its
// RectTransform's rectangle and may catch the pointer.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/SpriteLook.hpp"

namespace vb {

class RectTransform;

struct UIDrawContext {
    ShapePainter& painter;
    const SpriteLibrary& sprites;
    Affine2D toScreen;  // the element's own rectangle space to screen pixels
    Rect rect;          // the element's own rectangle
    double time = 0.0;
    float textScale = 1.0f;  // UISystem::TextScale

    // The pixel size of a text `fontSize` canvas units tall.
    float TextPixels(float fontSize) const { return fontSize * textScale * toScreen.ScaleY(); }
};

class UIBehaviour : public Component {
  public:
    RectTransform* rectTransform() const;
    // Whether the pointer stops at this element (and goes to its handlers).
    virtual bool IsRaycastTarget() const { return false; }
    virtual void DrawUI(UIDrawContext&) {}
    // Drawn after the whole canvas: lists that open over everything.
    virtual void DrawOverlay(UIDrawContext&) {}
};

}  // namespace vb
