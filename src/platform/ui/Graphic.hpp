#pragma once
// A UI element that draws: a colour, and whether it catches the pointer.
// Selectables (buttons and the like) tint their graphic by their state on
// top of its colour, so game code keeps full use of `color`.
#include "platform/ui/UIBehaviour.hpp"

namespace vb {

class Graphic : public UIBehaviour {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    bool IsRaycastTarget() const override { return raycastTarget; }
    // The colour drawn: `color` times the state tint.
    Color DrawColor() const { return Tint(color, tint_); }
    void SetTint(Color tint) { tint_ = tint; }

  protected:
    void DescribeGraphic(Fields& f) { f("color", color)("raycastTarget", raycastTarget); }

  private:
    Color tint_ = Color::White();
};

}  // namespace vb
