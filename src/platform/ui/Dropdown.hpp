#pragma once
// A drop-down list: shows the chosen option's text with an arrow; a click
// opens the list of options under it (over it when there is no room
// below), a click on an option chooses it and closes the list, a click
// anywhere else only closes it. Every change of `value` (the option's
// position) calls the operations bound in `onValueChanged` with the new
// value, then the listeners added in code. With the keyboard or a
// controller, confirm opens the list, up and down pick an option, confirm
// chooses it and going back closes the list unchanged.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Selectable.hpp"

namespace vb {

class Dropdown : public Selectable, public IPointerClickHandler {
  public:
    std::vector<std::string> options;
    std::vector<std::string> optionKeys;
    int value = 0;
    std::vector<OperationBinding> onValueChanged;
    float fontSize = 22.0f;
    Color textColor{0.1f, 0.1f, 0.12f, 1.0f};
    Color boxColor{0.93f, 0.93f, 0.95f, 1.0f};
    Color highlightColor{0.98f, 0.80f, 0.35f, 1.0f};

    void Describe(Fields& f) override;

    int Value() const { return value; }
    // Clamps into the options; notifies when the value changed.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& more);
    // The chosen option's text, or "" without options.
    std::string CaptionText() const;
    void AddListener(std::function<void(int)> listener) {
        listeners_.push_back(std::move(listener));
    }
    void RemoveAllListeners() { listeners_.clear(); }

    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide() {
        expanded_ = false;
        picked_ = -1;
    }
    // The option under a screen point while the list is open, else -1.
    int OptionAt(Vec2 screen) const;
    // Where texts go, in the own rectangle's space: the chosen option's
    // beside the arrow, and an option's in its row of the open list (as tall
    // as the dropdown, as wide, so an option fits a row as it fits the
    // caption's box and a little more).
    static Rect CaptionBox(const Rect& own);
    static Rect TextBox(const Rect& row);
    static TextStyle Style(float pixelSize);

    void OnPointerClick(const PointerEventData&) override;
    void OnSubmit() override;
    bool OnMove(Vec2 direction) override;
    bool OnCancel() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void DrawUI(UIDrawContext& ctx) override;
    void DrawOverlay(UIDrawContext& ctx) override;

  private:
    // Option i's row in the dropdown's own rectangle space.
    Rect Row(const Rect& own, int i) const;
    bool OpensUpwards() const;
    void Localise();
    std::vector<std::function<void(int)>> listeners_;
    bool expanded_ = false;
    int picked_ = -1;  // the option up and down have come to, while open
    int localeListener_ = 0;
};

}  // namespace vb
