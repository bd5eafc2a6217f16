#include "frontend/SettingsPage.hpp"

#include "platform/Engine.hpp"
#include "services/GameManager.hpp"

namespace vb {

void SettingsPage::Click(int effect) {
    // Looked up at the first click: the page is opened before it has woken.
    if (!_audioSourceButton)
        if (GameObject* o = FindWithTag("AudioSource"))
            _audioSourceButton = o->GetComponent<AudioSource>();
    GameManager* gm = GameManager::Instance();
    if (gm && gm->AudioManager() && _audioSourceButton)
        gm->AudioManager()->PlaySoundEffects(*_audioSourceButton, effect);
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
