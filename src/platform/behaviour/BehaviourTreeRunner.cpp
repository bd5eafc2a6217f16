/*
 * Drives one tree from the component's hooks: Build makes the nodes when the wanted tree differs
 * from built_, and OnFrame ticks them. Switching off or restarting only aborts the nodes and keeps
 * them, so tasks are not woken again. Every path that drops or replaces root_ aborts it first, so
 * that a running task gets its OnStop.
 */
#include "platform/behaviour/BehaviourTreeRunner.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

VB_COMPONENT(BehaviourTreeRunner);

void BehaviourTreeRunner::SetTree(std::string_view name) {
    SetTree(BehaviourTree::Load(name), std::string(name));
}

void BehaviourTreeRunner::SetTree(std::shared_ptr<const BehaviourTree> t, std::string name) {
    if (root_) root_->Abort();
    root_.reset();
    // Forgetting built_ makes Build create fresh nodes even when the same tree is set again.
    built_.reset();
    tree.tree = std::move(t);
    tree.name = std::move(name);
    idle_ = false;
    if (IsActiveAndEnabled()) Build();
}

void BehaviourTreeRunner::Restart() {
    if (root_) root_->Abort();
    idle_ = false;
}

void BehaviourTreeRunner::Build() {
    if (!tree.tree || built_ == tree.tree) return;
    if (root_) root_->Abort();
    built_ = tree.tree;
    root_ = tree.tree->Build(*this);
}

void BehaviourTreeRunner::OnActivated() {
    Build();
}

void BehaviourTreeRunner::OnFrame() {
    Build();  // the scene may set the tree after the runner was made
    if (!root_ || idle_) return;
    status_ = root_->Tick();
    if (status_ != TaskStatus::Running && !repeat) idle_ = true;
}

void BehaviourTreeRunner::OnDeactivated() {
    if (root_) root_->Abort();
    // A finished tree with repeat off therefore runs once more when switched on again.
    idle_ = false;
}

void BehaviourTreeRunner::OnDestroyed() {
    if (root_) root_->Abort();
}

}  // namespace vb
