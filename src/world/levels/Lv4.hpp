#pragma once
// The money vault's level script. Reaching this floor marks the laser floor
// passed. On the first arrival the bomb-thrower cutscene plays; repairing the
// power panel plays the wire-puzzle cutscene and slides the grid door open.
// Every frame the floor is set again from the save: the grid door, the blue
// card the fallen thrower left, the hint of the sliding door, and the thrower
// shown dead when it fell on an earlier visit.
#include <vector>

#include "enemies/CardBombermanController.hpp"
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "world/levels/CutsceneBombermanManager.hpp"
#include "world/levels/CutsceneWirePuzzleMan.hpp"
#include "world/levels/OneTimeCutscene.hpp"

namespace vb {

class Lv4 final : public Component {
  public:
    Ref<GameObject> blueCardPrefab1;
    Ref<CardBombermanController> _cardBombermanController;
    // Only the first is used: shown while the card is held and the sliding door is shut.
    std::vector<Ref<GameObject>> objects;
    Ref<CutsceneBombermanManager> _cutBombermanMan;
    Ref<GameObject> cutBombermanObject;
    Ref<GameObject> gridDoor;
    Ref<CutsceneWirePuzzleMan> _cutWirePuzzleMan;
    Ref<GameObject> cutWirePuzzleObject;
    Ref<GameObject> pivotHud;
    Ref<Animator> _playerAnimator;  // the player's, found when the script starts

    // Where the grid door stands with the power on, and with it off.
    static constexpr Vec2 kGridDoorOpen{-30.23f, -0.2583679f};
    static constexpr Vec2 kGridDoorShut{-27.79f, -0.2583679f};

    // The wire puzzle calls it once it has saved the panel repaired.
    void PlayCutsceneWirePuzzle();

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    OneTimeCutscene Bomberman() const;
    OneTimeCutscene WirePuzzle() const;
    void PlaceGridDoor();
    void ShowBlueCard();
    void KeepBombermanDead();
};

}  // namespace vb
