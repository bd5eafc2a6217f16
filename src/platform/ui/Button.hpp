#pragma once
// A button: a click on its rectangle (press and release over it) calls the
// operations bound in the scene, in order, then the listeners added in
// code. A button that is not interactable, or not live, ignores clicks.
// The keyboard's or controller's confirm presses the chosen button; with
// `isCancel`, Escape or the controller's back button presses it too (the top
// one the pointer could reach), as a panel's close or "no" button.
//   {"type": "Button", "onClick": [{"target": "GameController",
//                                   "operation": "ButtonPause"}]}
#include <functional>
#include <vector>

#include "platform/ui/Selectable.hpp"

namespace vb {

class Image;

class Button : public Selectable, public IPointerClickHandler {
  public:
    std::vector<OperationBinding> onClick;
    bool isCancel = false;

    void Describe(Fields& f) override {
        f("onClick", onClick)("isCancel", isCancel);
        DescribeSelectable(f);
        f.Operation("Press", &Button::Press);
    }

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // What a click does (nothing while not interactable or not live).
    void Press();
    // The button's own image (its colour is the button's look).
    Image* image() const;

    void OnPointerClick(const PointerEventData&) override { Press(); }
    void OnSubmit() override { Press(); }

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace vb
