/*
 * Gives SafeObject what sets a large safe apart, its coin bands, drop offsets, burst effect and
 * saved flag, while the base class runs hits, burst and saving.
 */
#include "world/loot/LargeSafeObject.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(LargeSafeObject);

namespace {
constexpr bool SaveData::*kFlags[] = {&SaveData::largeSafe1Opened};
}

void LargeSafeObject::Describe(Fields& f) {
    f("largeSafe", largeSafe)("safeLife", safeLife)("safeBox", safeBox)("lifeBar", lifeBar)(
        "lifeSliderObject", lifeSliderObject)("_largeSafeAnimator", _largeSafeAnimator)(
        "audioDemage", audioDemage)("audioExplosion", audioExplosion)("Coin", Coin)(
        "safeBoxCoinChance", safeBoxCoinChance)("randomCoinPositionY", randomCoinPositionY)(
        "randomCoinPositionX", randomCoinPositionX)("droppedCoin", droppedCoin);
    f.Operation("ApplyDamage", &LargeSafeObject::ApplyDamage);
}

const SafeObject::Kind& LargeSafeObject::SafeKind() const {
    // A draw of 70 passes 36 and 63 and falls within 82, the third band, so the safe gives 6 + 2 =
    // 8 coins.
    static const Kind kind{
        Fx::LargeSafeExplodes, 6, {36, 63, 82, 94, 99}, {-0.92f, 0.49f}, {-0.9f, 0.9f}, kFlags};
    return kind;
}

}  // namespace vb
