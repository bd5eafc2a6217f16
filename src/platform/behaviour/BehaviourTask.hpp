#pragma once
// An action task of a behaviour tree (BehaviourTree.hpp): the game's own
// steps, registered by class name as components are,
//
//   class Boss01_Kick : public BehaviourTask { ... };
//   VB_BEHAVIOUR_TASK(Boss01_Kick);   // in its .cpp, inside namespace vb
//
// and named in the tree's file, with the task's fields read from there
// through Describe(Fields&), as a component's are from a scene.
//
// The runner calls a task's hooks from its own OnFrame:
//   OnAwake    once, when the runner builds its tree (the first time it is
//              live): the place to find the object's components;
//   OnStart    each time the tree comes to the task afresh;
//   OnUpdate   in the same frame, and every frame after while it returns
//              Running; Success or Failure ends it;
//   OnStop     once it has ended, or when the runner is switched off or
//              another branch takes over while it runs.
// A task that throws is reported and counts as a Failure.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"

namespace vb {

class BehaviourTreeRunner;
namespace detail {
struct BehaviourTaskSetup;
}

enum class TaskStatus { Running, Success, Failure };

class BehaviourTask {
  public:
    virtual ~BehaviourTask() = default;

    virtual void Describe(Fields&) {}
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() = 0;
    virtual void OnStop() {}

    // The object and runner the tree runs on.
    GameObject& gameObject() const;
    BehaviourTreeRunner& runner() const { return *runner_; }
    template <class T>
    T* GetComponent() const {
        return gameObject().GetComponent<T>();
    }
    // The name this task's class is registered under.
    const std::string& TypeName() const { return typeName_; }

  private:
    friend struct detail::BehaviourTaskSetup;
    BehaviourTreeRunner* runner_ = nullptr;
    std::string typeName_;
};

class BehaviourTaskRegistry {
  public:
    using Factory = std::function<std::unique_ptr<BehaviourTask>()>;

    static bool Add(std::string name, Factory make);
    template <class T>
    static bool Add(std::string name) {
        return Add(std::move(name), [] { return std::make_unique<T>(); });
    }
    static const Factory* Find(std::string_view name);
};

// Waits a number of seconds of game time from its start, then succeeds:
// {"task": "WaitSeconds", "seconds": 0.5}.
class WaitSeconds : public BehaviourTask {
  public:
    float seconds = 1.0f;

    void Describe(Fields& f) override { f("seconds", seconds); }
    void OnStart() override;
    TaskStatus OnUpdate() override;

  private:
    double startedAt_ = 0;
};

}  // namespace vb

#define VB_BEHAVIOUR_TASK(Type)                             \
    static const bool vb_behaviour_task_registered_##Type = \
        ::vb::BehaviourTaskRegistry::Add<Type>(#Type)
