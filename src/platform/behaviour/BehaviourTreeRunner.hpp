#pragma once
// Runs a behaviour tree (BehaviourTree.hpp) on its object: the component a
// scene puts next to the tasks' components ("tree": "Patrol").
//
// The runner ticks its tree once a frame from its own OnFrame, so tasks run
// among the components' OnFrame calls in creation order, on the game's frame
// (a task that counts time reads the game clock and stands still at time
// scale 0). The first time the runner is live it builds its own copy of the
// tree and wakes every task. Switching the runner off (disabling it, or its
// object) stops the task that runs, and no task runs until it is on again;
// then the tree starts over from its root. When the root ends, it starts
// over the next frame, unless `repeat` is false: then the runner stays idle
// until Restart(). The runner never touches the game clock or other objects
// itself: whatever happens is the tasks' doing.
#include <memory>
#include <string>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/behaviour/BehaviourTree.hpp"

namespace vb {

class BehaviourTreeRunner : public Component {
  public:
    BehaviourTreeRef tree;
    bool repeat = true;

    void Describe(Fields& f) override {
        f("tree", tree)("repeat", repeat);
        f.Operation("Restart", &BehaviourTreeRunner::Restart);
    }

    // Swaps the tree (by asset name); it starts from its root next frame.
    void SetTree(std::string_view name);
    void SetTree(std::shared_ptr<const BehaviourTree> tree, std::string name = "");
    // Ends what runs and starts the tree from its root next frame.
    void Restart();
    // The last frame's result of the whole tree.
    TaskStatus Status() const { return status_; }
    // The class name of the task running now, or "".
    std::string RunningTask() const { return root_ ? root_->RunningTask() : ""; }

    void OnActivated() override;
    void OnFrame() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

  private:
    void Build();

    std::unique_ptr<BehaviourNode> root_;
    std::shared_ptr<const BehaviourTree> built_;  // the tree root_ was built from
    TaskStatus status_ = TaskStatus::Running;
    bool idle_ = false;
};

}  // namespace vb
