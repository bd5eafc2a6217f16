/*
 * Turns a taken item into a sign on the display and keeps the held-item icons in step with the
 * save data. Tell finds the scene's feed and hands over to Announce, which looks the item up, sets
 * icon and text, and restarts Pop, the sequence that enlarges, holds and fades the notice. OnStart
 * has to come first, because Pop works from the icon size and backdrop alpha recorded there.
 * Announce and Pop share the coin count: one adds to it, the other clears it once the sign is
 * gone.
 */
#include "player/PickupFeed.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneFile.hpp"
#include "platform/Time.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/RectTransform.hpp"
#include "services/SaveSystem.hpp"

namespace vb {

VB_COMPONENT(PickupFeed);

namespace {
// How much bigger the icon starts its pop.
constexpr float kPopScale = 1.6f;

void SetAlpha(Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}
}  // namespace

void PickupFeed::Describe(Fields& f) {
    f("signs", signs)("notice", notice)("icon", icon)("line", line)("pop", pop)("heldKey", heldKey)(
        "heldCard", heldCard)("showSeconds", showSeconds)("popSeconds", popSeconds)("fadeSeconds",
                                                                                    fadeSeconds);
    // Pop holds the sign for showSeconds less the other two, so a smaller value would make that
    // wait negative. The defaults leave 1.8 - 0.25 - 0.4 = 1.15 seconds.
    f.Check("showSeconds", showSeconds >= popSeconds + fadeSeconds,
            "a sign shows at least as long as it pops and fades");
}

void PickupFeed::OnStart() {
    // The resting alpha and size are read before the first Pop, which overwrites the live values
    // as it animates.
    if (const Image* backdrop = notice ? notice->GetComponent<Image>() : nullptr)
        backdropAlpha_ = backdrop->color.a;
    if (Image* image = icon.Get())
        if (const RectTransform* rt = image->rectTransform()) iconSize_ = rt->sizeDelta;
    if (GameObject* shown = notice.Get()) shown->SetActive(false);
    ShowHeldItems();
}

void PickupFeed::OnFrame() {
    ShowHeldItems();
}

void PickupFeed::ShowHeldItems() {
    const SaveData& save = SaveSystem::LocalData();
    if (GameObject* key = heldKey.Get()) key->SetActive(save.getKey && !save.openLockedDoor);
    if (GameObject* card = heldCard.Get())
        card->SetActive(save.getBlueCard && !save.openAutomaticDoor);
}

const PickupSign* PickupFeed::Find(std::string_view item) const {
    for (const PickupSign& sign : signs)
        if (sign.item == item) return &sign;
    return nullptr;
}

void PickupFeed::Tell(std::string_view item, Vec2 where, int amount) {
    if (PickupFeed* feed = FindObjectOfType<PickupFeed>()) feed->Announce(item, where, amount);
}

void PickupFeed::Announce(std::string_view item, Vec2 where, int amount) {
    const PickupSign* sign = Find(item);
    // An item without a sign shows nothing and leaves a running sign alone.
    if (!sign) return;
    if (pop) {
        GameObject& risen = Instantiate(pop, where);
        if (auto* sprite = risen.GetComponent<SpriteRenderer>()) sprite->sprite = sign->sprite;
    }
    if (Image* image = icon.Get()) image->sprite = sign->sprite;
    if (Text* words = line.Get()) {
        if (!sign->localisationKey.empty()) {
            coinsInRow_ = 0;
            words->SetLocalisationKey(sign->localisationKey);
        } else {
            // Coins keep counting while their sign is up.
            coinsInRow_ = (popping_.Running() ? coinsInRow_ : 0) + amount;
            words->SetText("+" + std::to_string(coinsInRow_));
        }
    }
    // Stopping comes after the count above, which asks whether the old sign is still up. Two
    // single coins close together read "+1" then "+2".
    StopSequence(popping_);
    popping_ = StartSequence(Pop());
}

Sequence PickupFeed::Pop() {
    // Visibility and alphas are reset first, since a Pop stopped during its fade leaves them
    // partly faded.
    if (GameObject* shown = notice.Get()) shown->SetActive(true);
    Image* backdrop = notice ? notice->GetComponent<Image>() : nullptr;
    SetAlpha(backdrop, backdropAlpha_);
    SetAlpha(icon.Get(), 1.0f);
    SetAlpha(line.Get(), 1.0f);
    RectTransform* iconRect = icon ? icon->rectTransform() : nullptr;
    for (float t = 0.0f; t < popSeconds; t += Time::DeltaTime()) {
        if (iconRect)
            iconRect->sizeDelta = iconSize_ * Mathf::Lerp(kPopScale, 1.0f, t / popSeconds);
        co_await Wait::NextFrame();
    }
    // The loop ends without drawing a ratio of exactly 1, so the resting size is set here.
    if (iconRect) iconRect->sizeDelta = iconSize_;
    co_await Wait::Seconds(showSeconds - popSeconds - fadeSeconds);
    for (float t = 0.0f; t < fadeSeconds; t += Time::DeltaTime()) {
        const float alpha = 1.0f - t / fadeSeconds;
        // The backdrop fades from its own alpha: one resting at 0.5 is at 0.25 halfway through.
        SetAlpha(backdrop, backdropAlpha_ * alpha);
        SetAlpha(icon.Get(), alpha);
        SetAlpha(line.Get(), alpha);
        co_await Wait::NextFrame();
    }
    if (GameObject* shown = notice.Get()) shown->SetActive(false);
    coinsInRow_ = 0;
}

}  // namespace vb
