/*
 * Notices rebinding by comparing the bindings' change counter with saved_, the count at the last
 * write, so the key rows need not report to the page.
 */
#include "frontend/ControlsPage.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/InputBindings.hpp"
#include "services/Controls.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(ControlsPage);

InputBindings& ControlsPage::Bindings() const {
    return gameObject().engine().GetSystem<InputBindings>();
}

void ControlsPage::OnCreate() {
    // Starts from the present count, so the keys already in force are not written back on the
    // first frame.
    saved_ = Bindings().Changes();
}

void ControlsPage::OnFrame() {
    SaveIfChanged();
}

void ControlsPage::OnDeactivated() {
    Bindings().CancelCapture();
    SaveIfChanged();
}

void ControlsPage::SaveIfChanged() {
    const int changes = Bindings().Changes();
    if (changes == saved_) return;
    saved_ = changes;
    Controls::Save(Bindings());
}

void ControlsPage::ButtonControls() {
    Open();
}

void ControlsPage::ButtonXControls() {
    Close();
}

void ControlsPage::ButtonResetControls() {
    Click();
    // A capture still waiting would let the next key pressed change a binding just reset.
    Bindings().CancelCapture();
    Bindings().ResetToDefaults();
    SaveIfChanged();
}

}  // namespace vb
