#pragma once
// The player's part of the in-game display: three hearts that empty in
// halves, the armour heart above them, the weapon's round counter, the
// ammunition bar (normal, reloading, golden bullet), the reload timer and the
// equipped skin's portrait. It also runs two things that belong to the
// player: the reload of the magazine, and the restart of the level after
// death (1.4 s later, from the last saved spawn, without saving).
#include <array>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace vb {

class AK47Controller;
class BoitoController;
class FamasController;
class GameController;
class MCXController;
class PlayerController;
class PlayerWeapon;

class PlayerHUD : public Component {
  public:
    Ref<Text> munitionText;
    bool reload = false;  // raised by the weapon when its magazine is empty
    float cooldownTime = 1.5f;
    Ref<GameObject> cooldownBar;
    std::vector<Ref<GameObject>> fullHeartBar;   // hearts 0, 1, 2
    std::vector<Ref<GameObject>> halfHeartBar;   // hearts 0, 1, 2
    std::vector<Ref<GameObject>> emptyHeartBar;  // hearts 0, 1, 2
    std::vector<Ref<GameObject>> blueHeartBar;   // 0 the full armour heart, 1 the half one
    std::vector<Ref<GameObject>> ammoBar;        // 0 normal, 1 reloading, 2 golden-bullet mark
    std::vector<std::string> playerCaricatures;  // portrait sprite per skin 0 to 3
    Ref<PlayerController> _playerController;
    Ref<AK47Controller> _ak47;
    Ref<MCXController> _mcx;
    Ref<FamasController> _famas;
    Ref<BoitoController> _boito;
    Ref<AudioSource> _audioSourceButton;
    Ref<Image> playerCaricatureHud;
    Ref<GameController> _gameController;
    // A black picture over the whole screen that darkens before a death's restart.
    Ref<Image> deathFade;
    float deathFadeTime = 0.6f;  // the last seconds of the wait

    float CooldownTime() const { return cooldownTime; }
    void SetCooldownTime(float seconds) { cooldownTime = seconds; }
    // True from a reload's start until the magazine is refilled.
    bool IsReloading() const { return isReloading; }

    void Describe(Fields& f) override;
    void OnActivated() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    void ShowPortrait();
    void Hearts();
    void Ammunition();
    void StartReload();
    void Refill();
    // Present weapons in the order the counter reads them: AK47, MCX, Famas, Boito.
    std::array<PlayerWeapon*, 4> Weapons() const;
    Sequence FinishReload();
    Sequence Death();
    Sequence FadeToBlack(float restartAt);

    bool isReloading = false;
    float reloadEndsAt = 0.0f;  // game time
    SequenceHandle reloadRun;
    SequenceHandle deathRun;
};

}  // namespace vb
