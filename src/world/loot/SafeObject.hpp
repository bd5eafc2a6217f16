#pragma once
// What the small and the large safes share. A safe takes the player's rounds
// (each hit clangs, flashes and shows the life bar), and once its life is
// gone it bursts into a handful of coins around its body, drawn when it
// started, and shows itself destroyed. A numbered safe remembers that in
// the save, so on a later visit it stands open at once and gives nothing.
//
// SmallSafeObject and LargeSafeObject keep their scenes' field names and say
// only how many coins they give, where those land, how they sound and which
// saved flags their numbers name.
#include <array>
#include <span>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Slider.hpp"
#include "player/IDamageable.hpp"
#include "services/SaveData.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

class SafeObject : public Component, public IDamageable {
  public:
    int safeLife = 10;
    Ref<GameObject> safeBox;  // coins appear around it
    Ref<Slider> lifeBar;
    Ref<GameObject> lifeSliderObject;
    TemplateRef Coin;
    Ref<AudioSource> audioDemage;
    Ref<AudioSource> audioExplosion;
    int safeBoxCoinChance = 0;  // 1 to 99, drawn at start
    float randomCoinPositionY = 0.0f;
    float randomCoinPositionX = 0.0f;
    bool droppedCoin = false;

    void ApplyDamage(int damage) override;
    bool TakesHits() override { return safeLife > 0; }
    bool SoundsOwnHits() const override { return true; }
    void OnStart() final;
    void OnFrame() final;
    void OnContact(const Collision2D& collision) final;

  protected:
    struct Band {
        float lo;
        float hi;
    };
    struct Kind {
        Fx burstEffect;
        // Coins by the start draw: up to coinBands[i] gives fewestCoins + i.
        int fewestCoins;
        std::array<int, 5> coinBands;
        Band offsetY;
        Band offsetX;
        // The saved flag of safe number 1, 2, … of this kind.
        std::span<bool SaveData::*const> flags;
    };

    virtual const Kind& SafeKind() const = 0;
    virtual int SafeNumber() const = 0;
    virtual Animator& SafeAnimator() const = 0;

  private:
    bool SaveData::*Flag() const;
    int CoinCount() const;
    void Burst();
    void ShowDestroyed();
    void ShowOpenedBefore();
    void DropCoin();
    Sequence HitFlash();
};

}  // namespace vb
