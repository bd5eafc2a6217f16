#pragma once
// An on-screen joystick for touch screens (the mouse works too): a press
// inside its rectangle takes hold of the handle, and while held the handle
// follows the pointer within the round base. Horizontal() and Vertical()
// run from -1 to 1 (the handle's offset over the base's radius, at most 1
// in length; under `deadZone` it reads 0). Letting go, or Recenter(),
// brings it back to 0. One pointer holds it at a time.
#include <optional>

#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/UIBehaviour.hpp"

namespace vb {

class Joystick : public UIBehaviour,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
  public:
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    float handleSize = 0.45f;  // of the base's diameter
    Color baseColor{1, 1, 1, 0.22f};
    Color handleColor{1, 1, 1, 0.65f};

    void Describe(Fields& f) override {
        f("handleRange", handleRange)("deadZone", deadZone)("handleSize", handleSize)(
            "baseColor", baseColor)("handleColor", handleColor);
        f.Operation("Recenter", &Joystick::Recenter);
    }

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vec2 Direction() const { return input_; }
    bool IsHeld() const { return pointer_.has_value(); }
    // Back to the middle; the pointer that held it lets go.
    void Recenter();

    bool IsRaycastTarget() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDeactivated() override { Recenter(); }
    void DrawUI(UIDrawContext& ctx) override;

  private:
    void Follow(Vec2 screen);
    Vec2 input_{};
    std::optional<int> pointer_;
};

}  // namespace vb
