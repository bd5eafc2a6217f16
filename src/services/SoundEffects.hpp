#pragma once
// The sound effects by name. An effect is a position in the AudioManager's
// effect list (`_listAudioFX` of assets/templates/GameManager.json); the code
// names the effect and this table alone knows the positions, so moving a clip
// in the template is caught by its test (tests/services/SoundEffectsTest.cpp)
// instead of playing the wrong sound.
//
// A new effect: add its clip to the end of the template's list, its recipe to
// assets/audio/fx/, and its row to the end of this table.
#include <optional>
#include <string_view>

#include "platform/Ref.hpp"
#include "platform/audio/AudioSource.hpp"

namespace vb {

// Each row: the name the code uses, the position in the list, and what the
// clip is (its recipe's "comment" up to the colon).
#define VB_SOUND_EFFECTS(X)                                             \
    X(BlueCardPickedUp, 0, "blue key card picked up")                   \
    X(CoinPickedUp, 1, "coin picked up")                                \
    X(PlayerHurt, 2, "player hurt")                                     \
    X(PlayerKilled, 3, "player killed, or burned by a laser trap")      \
    X(SecretDoor, 4, "secret door")                                     \
    X(Reload, 5, "reload")                                              \
    X(AK47Shot, 6, "AK47 shot")                                         \
    X(Click, 7, "button click")                                         \
    X(SettingsButton, 8, "settings button")                             \
    X(PlayButton, 9, "play button")                                     \
    X(GoldenBulletPowerUp, 10, "golden-bullet power-up")                \
    X(VestPowerUp, 11, "vest power-up")                                 \
    X(SoftBloop, 12, "spare slot")                                        \
    X(WalkieTalkieSignal, 13, "walkie-talkie signal")                   \
    X(WalkieTalkieTalk, 14, "walkie-talkie talk")                       \
    X(StoreBrowse, 15, "store next or previous")                        \
    X(StoreBuy, 16, "store buy")                                        \
    X(BoitoShot, 17, "Boito shot (shotgun)")                            \
    X(FamasShot, 18, "Famas shot")                                      \
    X(MCXShot, 19, "MCX shot")                                          \
    X(PistolShot, 20, "guard's pistol")                                 \
    X(PipeTurned, 21, "pipe turned")                                    \
    X(KeyPickedUp, 22, "key picked up")                                 \
    X(PipePuzzleSolved, 23, "pipe puzzle solved")                       \
    X(PushPull, 24, "pushing or pulling")                               \
    X(CheckpointReached, 25, "checkpoint reached")                      \
    X(GuardDeath, 26, "guard death")                                    \
    X(CopAttack, 27, "cop attack")                                      \
    X(CopDeath, 28, "cop death")                                        \
    X(Typing, 29, "typing")                                             \
    X(DrinkingFountain, 30, "drinking fountain")                        \
    X(ArmedCameraShot, 31, "armed camera shot")                         \
    X(BombExplosion, 32, "bomb explosion")                              \
    X(BombActivated, 33, "thrown bomb activated")                       \
    X(CleanerSweeping, 34, "cleaner sweeping")                          \
    X(SmokeTube, 35, "smoke tube")                                      \
    X(WireTaskCompleted, 36, "wire task completed")                     \
    X(PowerPanelUsed, 37, "power panel used")                           \
    X(WireConnected, 38, "wire connected")                              \
    X(PileOfMoneyTaken, 39, "pile of money taken")                      \
    X(SafeHit, 40, "safe hit")                                          \
    X(PushPullHeavy, 41, "second push-or-pull")                         \
    X(LargeSafeExplodes, 42, "large safe explodes")                     \
    X(SmallSafeExplodes, 43, "small safe explodes")                     \
    X(Cleaner1Startled, 44, "cleaner startled")                         \
    X(Cleaner2Startled, 45, "cleaner startled, the other one")          \
    X(OperatorAngry, 46, "security-camera operator angry")              \
    X(BombThrowerDeath, 47, "bomb thrower death")                       \
    X(MachineGun, 48, "soldier's machine gun")                          \
    X(SoldierDeath, 49, "soldier death")                                \
    X(LaserBeam, 50, "laser beam")                                      \
    X(AutomaticDoorOpens, 51, "automatic door opens")                   \
    X(PileOfGoldBreaks, 52, "pile of gold breaks")                      \
    X(Dash, 53, "dash")                                                 \
    X(FinalVaultButton, 54, "final-vault button")                       \
    X(FloorCrack, 55, "boss floor crack")                               \
    X(BossKick, 56, "boss kick")                                        \
    X(MissileLaunch, 57, "missile launch")                              \
    X(MissileBoost, 58, "missile boost")                                \
    X(MissileExplosion, 59, "missile explosion")                        \
    X(MiniGun, 60, "minigun")                                           \
    X(BossJump, 61, "boss jump")                                        \
    X(BossLanding, 62, "boss landing")                                  \
    X(BossDeathCircuit, 63, "boss death circuit")                       \
    X(BossDeathSteam, 64, "boss death steam")                           \
    X(Alarm, 65, "alarm")                                               \
    X(BossDeathOil, 66, "boss death oil")                               \
    X(HitCounted, 67, "a round that counts")                            \
    X(HitShrugged, 68, "a round shrugged off")

// An effect; its value is its position in the list (the effect index).
enum class Fx : int {
#define VB_FX_ENUMERATOR(name, index, what) name = index,
    VB_SOUND_EFFECTS(VB_FX_ENUMERATOR)
#undef VB_FX_ENUMERATOR
};

struct SoundEffect {
    Fx fx;
    std::string_view name;  // as the code and the timelines write it
    std::string_view what;
};

inline constexpr SoundEffect kSoundEffects[] = {
#define VB_FX_ROW(name, index, what) {Fx::name, #name, what},
    VB_SOUND_EFFECTS(VB_FX_ROW)
#undef VB_FX_ROW
};

// Every row sits at its own position, so the table reads as the list does.
consteval bool RowsInListOrder() {
    int position = 0;
    for (const SoundEffect& row : kSoundEffects)
        if (static_cast<int>(row.fx) != position++) return false;
    return true;
}
static_assert(RowsInListOrder(), "the sound effects are listed in the order of their positions");

constexpr int Index(Fx fx) { return static_cast<int>(fx); }

// What a button of the menus and panels waits before it acts: its click's length, so the
// click is heard before the screen changes.
inline constexpr float kButtonWait = 0.45f;
// The effect of that name ("Alarm"), or none.
std::optional<Fx> EffectNamed(std::string_view name);

// Plays (or stops) the effect on the caller's own source through the
// GameManager's AudioManager, at the saved effect volume. Nothing happens
// without a source or before the GameManager exists.
void PlayEffect(AudioSource* source, Fx fx);
void StopEffect(AudioSource* source, Fx fx);
inline void PlayEffect(const Ref<AudioSource>& source, Fx fx) { PlayEffect(source.Get(), fx); }
inline void StopEffect(const Ref<AudioSource>& source, Fx fx) { StopEffect(source.Get(), fx); }

}  // namespace vb
