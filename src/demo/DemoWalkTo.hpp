#pragma once
// Demo behaviour task: walks its object to a point of the room at a steady
// speed, facing the way it goes; succeeds on arrival.
#include "platform/Fields.hpp"
#include "platform/behaviour/BehaviourTask.hpp"

namespace vb {

class SpriteRenderer;

class DemoWalkTo : public BehaviourTask {
  public:
    Vec2 target;
    float speed = 2.0f;

    void Describe(Fields& f) override { f("target", target)("speed", speed); }
    void OnAwake() override;
    TaskStatus OnUpdate() override;

  private:
    SpriteRenderer* sprite_ = nullptr;
};

}  // namespace vb
