#pragma once
// The powered sliding door: it opens for a player who holds the blue card
// while the power panel is repaired. The first opening slides it open with
// its sound and remembers it; the next scene is written into the save only
// after the wait, just before the load. A notice near the door says it is
// closed while the player stands by a door that will not open.
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "world/doors/LevelDoor.hpp"

namespace vb {

class AutomaticDoor final : public LevelDoor {
  public:
    Ref<Animator> _automaticDoorAnim;
    Ref<AudioSource> _audioDoorOpen;
    Ref<GameObject> closedText;

    void OnTriggerStay(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

  protected:
    void DescribeDoor(Fields& f) override {
        f("_automaticDoorAnim", _automaticDoorAnim)("_audioDoorOpen", _audioDoorOpen)("closedText",
                                                                                      closedText);
    }
    // A door opened on an earlier visit shows open again.
    void ShowSavedState(const SaveData& save) override;
    bool Condition(const SaveData& save) const override;
    void BeforeSave(SaveData& save) override;
    void SaveNextScene(SaveData&) override {}
    void BeforeLoad(SaveData& save) override { WriteNextScene(save); }

  private:
    static bool IsOpen(const SaveData& save);
};

}  // namespace vb
