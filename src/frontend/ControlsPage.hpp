#pragma once
// The controls page of the settings panels: a row of two keys for each
// action the player may rebind (KeyBindingButton), a reset to the keys out of
// the box and a way back. Every change is written to the controls file at
// once (Controls.hpp); leaving the page gives up a key that was being waited
// for. Its buttons act at once, with the menu's click (SettingsPage.hpp).
#include "frontend/SettingsPage.hpp"
#include "platform/Fields.hpp"

namespace vb {

class InputBindings;

class ControlsPage : public SettingsPage {
  public:
    void Describe(Fields& f) override {
        f("_audioSourceButton", _audioSourceButton);
        f.Operation("ButtonControls", &ControlsPage::ButtonControls)
            .Operation("ButtonXControls", &ControlsPage::ButtonXControls)
            .Operation("ButtonResetControls", &ControlsPage::ButtonResetControls);
    }
    void OnCreate() override;
    void OnFrame() override;
    void OnDeactivated() override;

    // Opens the page (it starts hidden), closes it, and puts back every key.
    void ButtonControls();
    void ButtonXControls();
    void ButtonResetControls();

  private:
    InputBindings& Bindings() const;
    void SaveIfChanged();
    int saved_ = -1;
};

}  // namespace vb
