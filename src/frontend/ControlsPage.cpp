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

void ControlsPage::Click() {
    // Looked up at the first click: the page is opened before it has woken.
    if (!_audioSourceButton)
        if (GameObject* o = FindWithTag("AudioSource"))
            _audioSourceButton = o->GetComponent<AudioSource>();
    PlayEffect(_audioSourceButton, Fx::Click);
}

void ControlsPage::ButtonControls() {
    Click();
    gameObject().SetActive(true);
}

void ControlsPage::ButtonXControls() {
    Click();
    gameObject().SetActive(false);
}

void ControlsPage::ButtonResetControls() {
    Click();
    Bindings().CancelCapture();
    Bindings().ResetToDefaults();
    SaveIfChanged();
}

}  // namespace vb
