#pragma once
// The gold vault's level script. The vault is the hub of the four arenas: it
// shows each cleared arena (its grid door, its picture on the arenas panel,
// its beaten enemies), marks all four cleared the first time the player comes
// back after the last one, and once they are, lets the final-vault button on
// the panel play the cutscene that opens the final vault's door.
//
// The arenas panel stops the clock while it is open. The plate in the
// middle of the vault (ArenasPlateController) shows the button that opens it
// and lends it its rule: no panel behind the pause or during a cutscene.
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "session/InteractionArea.hpp"
#include "world/levels/CutsceneFinalVaultManager.hpp"
#include "world/levels/OneTimeCutscene.hpp"

namespace vb {

class Lv5 final : public Component {
  public:
    static constexpr int kArenas = 4;

    Ref<GameObject> arenasPanel;
    // 0 to 3: arenas 1 to 4 as cleared; 4 to 7: the same arenas not yet cleared.
    std::vector<Ref<GameObject>> arenaMiniatures;
    std::vector<Ref<GameObject>> arenaGridDoors;
    std::vector<Ref<GameObject>> enemiesArenasAlive;
    std::vector<Ref<GameObject>> enemiesArenasDead;
    Ref<AudioSource> _audioSourceButton;
    Ref<CutsceneFinalVaultManager> _cutsceneFinalVaultMan;
    Ref<GameObject> cutsceneFinalVault;
    Ref<GameObject> pivotHud;
    Ref<Animator> _finalVaultDoorAnim;
    Ref<GameObject> finalVaultOpenLightCut;
    Ref<GameObject> endDemoPanel;
    Ref<Animator> _finalVaultButtonAnim;
    bool openArenasPanel = false;
    Ref<AudioSource> finalButton;

    // The arenas panel and the end-of-demo panel hold the clock for these while they are open.
    static constexpr const char* kClockStop = "arenas panel";
    static constexpr const char* kEndDemoStop = "end of demo panel";

    bool OpenArenasPanel() const { return openArenasPanel; }
    InteractionArea::ClockStop ArenasPanelStop() const { return {arenasPanel.Get(), kClockStop}; }
    // Closes the panel as its close button does, without the click.
    void CloseArenasPanel();

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    // --- Bound to the panel's buttons in the scene ---
    void ArenasPanelButton();
    void XArenasPanelButton();
    void FinalVaultButton();
    void XEndDemoPanelButton();
    void OpenURL(const std::string& link);

  private:
    void ShowArena(int arena);
    void ShowArenasPanel(bool shown);
    OneTimeCutscene FinalVaultCutscene() const;
    void StartFinalVaultCutscene();
    Sequence PressFinalVault();
};

}  // namespace vb
