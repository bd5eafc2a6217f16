#include "player/HitFeedback.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "services/Accessibility.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(HitFeedback);

void HitFeedback::Show(IDamageable& target, bool counted) {
    auto* component = dynamic_cast<Component*>(&target);
    if (!component || component->IsDestroyPending()) return;
    GameObject& object = component->gameObject();
    HitFeedback* feedback = object.GetComponent<HitFeedback>();
    if (!feedback) feedback = &object.AddComponent<HitFeedback>();
    feedback->Hit(counted, !target.SoundsOwnHits());
}

void HitFeedback::Hit(bool counted, bool sound) {
    if (!flash_) {
        flash_ = GetComponent<SpriteFlash>();
        if (!flash_) flash_ = &gameObject().AddComponent<SpriteFlash>();
    }
    // With flashes switched off, a softer tint held longer.
    const Accessibility::Tint tint = Accessibility::Get().HitTint(
        counted ? kHitTint : kShrugTint, counted ? kHitSeconds : kShrugSeconds);
    flash_->Flash(tint.color, tint.seconds);
    if (!sound) return;
    // A source of its own: the target's may be busy with a loop or a gun.
    if (!sound_)
        sound_ = &gameObject()
                      .engine()
                      .CreateObject("HitSound", &gameObject())
                      .AddComponent<AudioSource>();
    PlayEffect(sound_, counted ? Fx::HitCounted : Fx::HitShrugged);
}

}  // namespace vb
