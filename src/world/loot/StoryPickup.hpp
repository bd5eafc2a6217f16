#pragma once
// What the key and the blue card share: picked up when the player walks
// onto them, the item's flag is saved at once (quitting straight after keeps
// it), its sound plays on the level's shared source, its sign shows and the
// item goes. The level scripts decide when the item lies there to be taken.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "services/SaveData.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

class StoryPickup : public Component {
  public:
    Ref<AudioSource> _audioSourceButton;  // the level's shared source, found at start

    void OnStart() final;
    void OnTriggerEnter(Collider2D& other) final;

  protected:
    struct Item {
        bool SaveData::*flag;
        Fx effect;
        bool soundBeforeSave;
        const char* sign;  // what the display shows (player/PickupFeed.hpp)
    };
    virtual Item TheItem() const = 0;
    virtual const Ref<GameObject>& ItemObject() const = 0;

  private:
    void PlaySound() const;
};

}  // namespace vb
