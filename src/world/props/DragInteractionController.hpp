#pragma once
// Lets the player pick small props up with the pointer and move them about:
// on mobile with a touch (let go on lifting the finger, or as soon as either
// joystick moves), on PC with the right mouse button.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/ui/Joystick.hpp"

namespace vb {

class DragInteractionController : public Component {
  public:
    Ref<GameObject> selectedObject;
    LayerMask _layer;  // what can be dragged
    Vec2 offset{};     // object minus pointer, at the pick
    Ref<Joystick> shootJoystick;
    Ref<Joystick> moveJoystick;
    bool isPC = true;
    bool isMobile = false;

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;

  private:
    void Pick(Vec2 pointer);
    void Release() { selectedObject = nullptr; }
    bool JoystickMoved() const;
};

}  // namespace vb
