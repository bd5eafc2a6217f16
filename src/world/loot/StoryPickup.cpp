/*
 * Handles the player's touch on a story item: the flag is set and saved, the sound played, the
 * sign shown and the item hidden. Subclasses supply the item through TheItem() and ItemObject().
 */
#include "world/loot/StoryPickup.hpp"

#include "platform/Engine.hpp"
#include "platform/physics/Collider2D.hpp"
#include "player/PickupFeed.hpp"
#include "services/SaveSystem.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

void StoryPickup::OnStart() {
    // With no object under this tag, the reference set in the scene stays.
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
    // The sign appears at the item's place, or at this component's own when no item object is set.
    GameObject* object = ItemObject().Get();
    PickupFeed::Tell(item.sign, (object ? object : &gameObject())->transform().Position());
    Show(ItemObject(), false);
}

void StoryPickup::PlaySound() const {
    PlayEffect(_audioSourceButton, TheItem().effect);
}

}  // namespace vb
