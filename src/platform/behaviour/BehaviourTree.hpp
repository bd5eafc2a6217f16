#pragma once
// A behaviour tree: which action task runs next, kept as an asset,
// assets/behaviour/NAME.json, and run by a BehaviourTreeRunner.
//
//   {"comment": "walk between the posts, sometimes look around on the way",
//    "root": {"repeat": {"sequence": [
//      {"task": "WalkTo", "target": [-4, 0], "speed": 2},
//      {"randomSelector": [{"task": "LookAround", "turns": 2}, {"task": "WaitSeconds", "seconds":
//      1}]},
//      {"task": "WalkTo", "target": [4, 0], "speed": 2}]}}}
//
// Each node is an object with one of these keys (and "comment"):
//   "task": a class registered with VB_BEHAVIOUR_TASK; the node's other keys
//       are the task's fields;
//   "sequence": [nodes]: runs them in order; fails as soon as one fails,
//       succeeds when all have;
//   "selector": [nodes]: runs them in order; succeeds as soon as one
//       succeeds, fails when all have failed;
//   "randomSelector": [nodes]: a selector that shuffles its nodes each time
//       it starts, with the engine's seeded random draws;
//   "repeat": node, with "times": N (default: for ever) or "until":
//       "Success" | "Failure": runs the node again, one round a frame at
//       most; after N rounds it ends as the last round did, with "until" it
//       succeeds when a round ends so.
// A node that finishes lets its parent go on in the same frame, so a
// sequence of quick tasks runs through at once; only "repeat" and the
// runner's own restart wait for the next frame, so no tree spins for ever.
// A bad file (bad JSON, an unknown node, task class or field, a wrong type)
// fails the scene that names it, naming the file and the node.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Fields.hpp"
#include "platform/behaviour/BehaviourTask.hpp"

namespace vb {

class BehaviourTreeRunner;

// One node of a running tree; each runner has its own.
class BehaviourNode {
  public:
    virtual ~BehaviourNode() = default;
    // Runs the node for this frame; starts it when it is not running.
    virtual TaskStatus Tick() = 0;
    // Ends whatever runs below this node (OnStop of a running task).
    virtual void Abort() = 0;
    bool Running() const { return running_; }
    // The class name of the task running below this node, or "".
    virtual std::string RunningTask() const = 0;

  protected:
    bool running_ = false;
};

struct BehaviourTree {
    std::string name;
    std::string file;
    Json root;  // checked when read

    // Checks a tree; throws AssetError naming `where` and the node.
    static BehaviourTree Parse(const Json& json, std::string name, const std::string& where);
    // assets/behaviour/NAME.json, read once and kept while the file is unchanged.
    static std::shared_ptr<const BehaviourTree> Load(std::string_view name);

    // A fresh copy of the tree's nodes and tasks for one runner, its tasks awake.
    std::unique_ptr<BehaviourNode> Build(BehaviourTreeRunner& runner) const;
};

// The tree a scene names: "tree": "Patrol" reads assets/behaviour/Patrol.json.
struct BehaviourTreeRef {
    std::string name;
    std::shared_ptr<const BehaviourTree> tree;
};

template <>
struct FieldTraits<BehaviourTreeRef> {
    static void Read(const Json& j, BehaviourTreeRef& v, FieldReader& r);
    static Json Write(const BehaviourTreeRef& v) { return v.name.empty() ? Json() : Json(v.name); }
};

}  // namespace vb
