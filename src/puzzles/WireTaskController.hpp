#pragma once
// The wire puzzle's controller, one per scene. When the scene is made it
// pairs the left and right ends at random, one colour to each pair, for the
// whole visit. While the panel is open it watches the right ends; once all
// are connected it waits, clears the connections, closes the panel and
// repairs the power panel: saved, lights on, the sliding door open again if
// it had opened before, and the floor's cutscene the first time.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "puzzles/Wire.hpp"
#include "world/levels/Lv4.hpp"

namespace vb {

class WireTaskController final : public Component {
  public:
    bool isTaskCompleted = false;
    float delay = 1.0f;  // seconds of real time
    Ref<Wire> CurrentDraggedWire;
    Ref<Wire> CurrentHoveredWire;
    std::vector<Color> _wireColors;
    std::vector<Ref<Wire>> _leftWires;
    std::vector<Ref<Wire>> _rightWires;
    std::vector<Color> _availableColors;
    std::vector<int> _availableLeftWireIndex;
    std::vector<int> _availableRightWireIndex;
    Ref<GameObject> wireConnectionPanel;
    Ref<Animator> _powerPanelAnimator;
    Ref<Animator> _automaticDoorAnim;
    Ref<Lv4> _lv4;  // the floor's level script, found when the scene names none
    Ref<AudioSource> _powerPanel;

    bool IsTaskCompleted() const { return isTaskCompleted; }
    void SetTaskCompleted(bool completed) { isTaskCompleted = completed; }

    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnStart() override;

    // Starts the completion watcher, unless one already runs: a second would
    // repair the panel twice.
    void WatchForCompletion();
    Sequence CheckTaskCompletion();
    // The panel's X: back to the game with the wires as they are, so opening
    // the panel again goes on where the player left off.
    void ButtonX();

  private:
    void AssignColors();
    int ConnectedRightWires() const;
    void CompleteTask();
    SequenceHandle watcher_;
};

}  // namespace vb
