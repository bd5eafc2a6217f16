#include "frontend/SettingsPage.hpp"

#include "platform/Engine.hpp"

namespace vb {

void SettingsPage::Click(Fx effect) {
    // Looked up at the first click: the page is opened before it has woken.
    if (!_audioSourceButton)
        if (GameObject* o = FindWithTag("AudioSource"))
            _audioSourceButton = o->GetComponent<AudioSource>();
    PlayEffect(_audioSourceButton, effect);
}

void SettingsPage::Open() {
    Click();
    gameObject().SetActive(true);
}

void SettingsPage::Close() {
    Click();
    gameObject().SetActive(false);
}

}  // namespace vb
