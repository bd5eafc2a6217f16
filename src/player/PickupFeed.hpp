#pragma once
// What the player sees of a pick-up beyond its counter: where it lay, its
// icon rises and fades (a copy of `pop` taking the item's sprite), and in the
// display its icon pops up beside a line that names it ("Key taken", "Blue
// card"; coins count up, "+3", while they come in a row). The sound is the
// pick-up's own. Lives on the level's HUD; each pick-up tells it with Tell.
//
// It also shows the story items held while they still matter: the key until
// the padlocked door is open, the blue card until the sliding door is.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Assets.hpp"
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/Sequence.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace vb {

// One kind of pick-up as the display shows it.
struct PickupSign {
    std::string item;             // "key", "blueCard", "vest", "goldenBullet", "coin"
    std::string sprite;           // its icon
    std::string localisationKey;  // its line; none: the line counts ("+1")

    void Describe(Fields& f) {
        f("item", item)("sprite", sprite)("localisationKey", localisationKey);
    }
};

class PickupFeed : public Component {
  public:
    std::vector<PickupSign> signs;
    Ref<GameObject> notice;  // the icon and line (on its backdrop), shown while a sign is up
    Ref<Image> icon;
    Ref<Text> line;
    TemplateRef pop;
    Ref<GameObject> heldKey;
    Ref<GameObject> heldCard;
    float showSeconds = 1.8f;
    float popSeconds = 0.25f;
    float fadeSeconds = 0.4f;

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;

    // The level's feed, when it has one, shows `item` taken at `where`.
    static void Tell(std::string_view item, Vec2 where, int amount = 1);
    void Announce(std::string_view item, Vec2 where, int amount = 1);
    // What the line reads now, and for how many coins in a row.
    int CoinsInRow() const { return coinsInRow_; }

  private:
    const PickupSign* Find(std::string_view item) const;
    void ShowHeldItems();
    Sequence Pop();
    SequenceHandle popping_;
    Vec2 iconSize_{};
    float backdropAlpha_ = 1.0f;
    int coinsInRow_ = 0;
};

}  // namespace vb
