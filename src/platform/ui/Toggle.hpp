#pragma once
// An on/off switch: a box at the left of its rectangle with a check mark
// while on. A click flips it. Every change calls the operations bound in
// `onValueChanged` with the new state, then the listeners added in code;
// SetIsOnWithoutNotify changes it quietly.
#include <functional>
#include <vector>

#include "platform/ui/Selectable.hpp"

namespace vb {

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    bool isOn = true;
    std::vector<OperationBinding> onValueChanged;
    Color boxColor{0.93f, 0.93f, 0.95f, 1.0f};
    Color checkColor{0.20f, 0.62f, 0.32f, 1.0f};

    void Describe(Fields& f) override {
        f("isOn", isOn)("onValueChanged", onValueChanged)("boxColor", boxColor)("checkColor",
                                                                                checkColor);
        DescribeSelectable(f);
        f.Operation("SetIsOn", &Toggle::SetIsOn);
    }

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn = on; }
    void AddListener(std::function<void(bool)> listener) {
        listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }

    void OnPointerClick(const PointerEventData&) override {
        if (IsInteractable()) SetIsOn(!isOn);
    }
    void OnSubmit() override {
        if (IsInteractable()) SetIsOn(!isOn);
    }
    void DrawUI(UIDrawContext& ctx) override;

  private:
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace vb
