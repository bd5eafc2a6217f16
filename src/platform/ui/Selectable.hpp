#pragma once
// What buttons, sliders, switches and lists share: they can be made
// non-interactable, and they tint their target graphic (an image on their
// own object unless the scene names another) by their state: normal,
// highlighted under the mouse (or chosen with the keyboard), pressed, or
// disabled. Their own rectangle catches the pointer.
//
// The keyboard and a game controller reach every selectable the mouse could
// click (UISystem.hpp tells how): a direction moves the choice, which a
// selectable may keep for itself (a slider takes left and right), confirm
// calls OnSubmit and going back calls OnCancel first. `navigable` false
// leaves a selectable to the mouse and the fingers alone.
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace vb {

class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
  public:
    bool interactable = true;
    bool navigable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    // Held down by the mouse or a finger that pressed it, until it lifts.
    bool IsPressed() const { return pressed_; }
    void SetInteractable(bool value) { interactable = value; }
    // The graphic it tints: the scene's, else the first on its object.
    Graphic* TargetGraphic() const;
    Color StateTint() const;
    // Puts the state tint on the target graphic (the UI does it every frame).
    void ApplyTint();

    bool IsRaycastTarget() const override { return true; }
    void OnPointerEnter(const PointerEventData&) override { hovered_ = true; }
    void OnPointerExit(const PointerEventData&) override { hovered_ = false; }
    void OnPointerDown(const PointerEventData&) override { pressed_ = true; }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    // The keyboard's or controller's confirm while it is the chosen one.
    virtual void OnSubmit() {}
    // A direction while chosen (x or y is 1 or -1); true keeps it here.
    virtual bool OnMove(Vec2 /*direction*/) { return false; }
    // Going back while chosen; true when it used it (an open list closes).
    virtual bool OnCancel() { return false; }
    void SetSelected(bool selected) { selected_ = selected; }
    bool IsSelected() const { return selected_; }
    // Sign in and out with their system; a subclass that overrides them calls them.
    void OnActivated() override;
    void OnDeactivated() override;

  protected:
    void DescribeSelectable(Fields& f) {
        f("interactable", interactable)("targetGraphic", targetGraphic)("normalColor", normalColor)(
            "highlightedColor", highlightedColor)("pressedColor", pressedColor)(
            "disabledColor", disabledColor)("navigable", navigable);
    }

  private:
    bool hovered_ = false;
    bool pressed_ = false;
    bool selected_ = false;
};

}  // namespace vb
