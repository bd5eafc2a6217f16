/*
 * Opens and closes the controls page and keeps the saved bindings current by comparing change
 * counts. saved_ holds the count at the last save; the frame, deactivation and reset paths all go
 * through SaveIfChanged, which writes only when the count has moved.
 */
#include "frontend/ControlsPage.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/InputBindings.hpp"
#include "services/Controls.hpp"
#include "services/GameManager.hpp"

namespace vb {

VB_COMPONENT(ControlsPage);

namespace {
constexpr int kClickEffect = 7;
}  // namespace

InputBindings& ControlsPage::Bindings() const {
    return gameObject().engine().GetSystem<InputBindings>();
}

void ControlsPage::OnCreate() {
    // Bindings already in place when the page is created count as saved, so opening it writes
    // nothing.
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
    GameManager* gm = GameManager::Instance();
    if (gm && gm->AudioManager() && _audioSourceButton)
        gm->AudioManager()->PlaySoundEffects(*_audioSourceButton, kClickEffect);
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
    // Cancelled before the reset, or the next key pressed could still replace a restored default.
    Bindings().CancelCapture();
    Bindings().ResetToDefaults();
    SaveIfChanged();
}

}  // namespace vb
