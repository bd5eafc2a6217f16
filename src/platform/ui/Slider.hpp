#pragma once
// A slider from minValue to maxValue (0 to 1 unless the scene says), drawn
// as a track filled up to the value with a round handle. Pressing or
// dragging on it sets the value from the pointer. Every change of the value
// calls the operations bound in `onValueChanged` with the new value, then
// the listeners added in code; SetValueWithoutNotify changes it quietly.
// Left and right move a chosen slider a tenth of its range (one with whole
// numbers). Life bars are sliders that are not interactable and show no handle
// (a clear handle colour).
#include <functional>
#include <vector>

#include "platform/ui/Selectable.hpp"

namespace vb {

class Slider : public Selectable, public IDragHandler {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    std::vector<OperationBinding> onValueChanged;
    Color backgroundColor{0.16f, 0.18f, 0.23f, 1.0f};
    Color fillColor{0.95f, 0.70f, 0.24f, 1.0f};
    Color handleColor{0.96f, 0.96f, 0.96f, 1.0f};

    void Describe(Fields& f) override;

    float Value() const { return value; }
    // Clamps (and rounds with wholeNumbers); notifies when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetMinValue(float v);
    void SetMaxValue(float v);
    // Where the value sits between min and max, 0 to 1.
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void AddListener(std::function<void(float)> listener) {
        listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    bool OnMove(Vec2 direction) override;
    void DrawUI(UIDrawContext& ctx) override;

  private:
    float Clamped(float v) const;
    void SetFromPointer(Vec2 screen);
    bool ShowsHandle() const { return handleColor.a > 0; }
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace vb
