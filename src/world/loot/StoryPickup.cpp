#include "world/loot/StoryPickup.hpp"

#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "player/PickupFeed.hpp"
#include "services/GameManager.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

void StoryPickup::OnStart() {
    if (GameObject* shared = FindWithTag("AudioSource"))
        _audioSourceButton = shared->GetComponent<AudioSource>();
}

void StoryPickup::OnTriggerEnter(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    const Item item = TheItem();
    SaveSystem::LocalData().*item.flag = true;
    if (item.soundBeforeSave) PlaySound();
    SaveSystem::Save();
    if (!item.soundBeforeSave) PlaySound();
    GameObject* object = ItemObject().Get();
    PickupFeed::Tell(item.sign, (object ? object : &gameObject())->transform().Position());
    if (object) object->SetActive(false);
}

void StoryPickup::PlaySound() const {
    if (AudioSource* source = _audioSourceButton.Get())
        GameManager::Instance()->AudioManager()->PlaySoundEffects(*source, TheItem().effect);
}

}  // namespace vb
