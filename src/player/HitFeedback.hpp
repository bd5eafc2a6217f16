#pragma once
// What a player sees and hears of a round that reaches a target: a hit that
// counts tints the target's sprite red for a moment with a thwack; one that
// does not (a boss in the air, a burst safe) tints it steel blue with a
// glancing ping. Targets that sound their own hits (the safes) keep their
// sound. Added to a target's object at its first hit; every target of the
// player's rounds gets it through the shared hit handler (TakePlayerShot).
#include "platform/Component.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/SpriteFlash.hpp"
#include "player/IDamageable.hpp"

namespace vb {

class HitFeedback : public Component {
  public:
    static constexpr Color kHitTint{1.0f, 0.3f, 0.25f, 1.0f};
    static constexpr Color kShrugTint{0.45f, 0.62f, 1.0f, 1.0f};
    static constexpr float kHitSeconds = 0.15f;
    static constexpr float kShrugSeconds = 0.2f;

    // `target` was reached by a round; `counted` says whether it took it.
    static void Show(IDamageable& target, bool counted);

  private:
    void Hit(bool counted, bool sound);
    Ref<SpriteFlash> flash_;
    Ref<AudioSource> sound_;
};

}  // namespace vb
