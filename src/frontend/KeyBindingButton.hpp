#pragma once
// One key of one action on the controls page: its label shows the key, and a
// click (or the keyboard's confirm) waits for the next key or mouse button to
// take its place; Escape gives up. The pad slot (InputBindings::kPadSlot)
// shows the action's controller button and waits for the next one. Lives on a
// Button.
#include <string>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/Input.hpp"
#include "platform/ui/Text.hpp"

namespace vb {

class KeyBindingButton : public Component {
  public:
    std::string action;
    int slot = 0;
    Ref<Text> label;

    void Describe(Fields& f) override {
        f("action", action)("slot", slot)("label", label);
        f.Operation("Rebind", &KeyBindingButton::Rebind);
    }
    void OnCreate() override;
    void OnFrame() override { Refresh(); }
    void OnActivated() override { Refresh(); }

    void Rebind();

  private:
    void Refresh();
};

}  // namespace vb
