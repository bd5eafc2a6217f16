/*
 * Gives SafeObject the small safe's coin bands, drop offsets, burst effect and saved flags; the
 * base class does the rest.
 */
#include "world/loot/SmallSafeObject.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(SmallSafeObject);

namespace {
// Order matters: safe number n uses entry n - 1, so swapping two entries would swap which safes
// count as opened.
constexpr bool SaveData::*kFlags[] = {&SaveData::smallSafe1Opened, &SaveData::smallSafe2Opened,
                                      &SaveData::smallSafe3Opened};
}

void SmallSafeObject::Describe(Fields& f) {
    f("smallSafe", smallSafe)("safeLife", safeLife)("safeBox", safeBox)(
        "_safe1Animator", _safe1Animator)("lifeBar", lifeBar)("lifeSliderObject", lifeSliderObject)(
        "Coin", Coin)("audioDemage", audioDemage)("audioExplosion", audioExplosion)(
        "safeBoxCoinChance", safeBoxCoinChance)("randomCoinPositionY", randomCoinPositionY)(
        "randomCoinPositionX", randomCoinPositionX)("droppedCoin", droppedCoin);
    f.Operation("ApplyDamage", &SmallSafeObject::ApplyDamage);
}

const SafeObject::Kind& SmallSafeObject::SafeKind() const {
    // A draw of 30 gives 1 coin, 31 gives 2, and 93 to 99 give 5.
    static const Kind kind{
        Fx::SmallSafeExplodes, 1, {30, 56, 79, 92, 99}, {-0.9f, 0.1f}, {-0.83f, 0.75f}, kFlags};
    return kind;
}

}  // namespace vb
