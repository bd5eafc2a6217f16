#pragma once
// Demo behaviour task: stands and looks left and right for a while, then
// succeeds.
#include "platform/Fields.hpp"
#include "platform/behaviour/BehaviourTask.hpp"

namespace vb {

class SpriteRenderer;

class DemoLookAround : public BehaviourTask {
  public:
    float seconds = 1.0f;
    float glance = 0.3f;  // seconds each way

    void Describe(Fields& f) override { f("seconds", seconds)("glance", glance); }
    void OnAwake() override;
    void OnStart() override { elapsed_ = 0; }
    TaskStatus OnUpdate() override;

  private:
    SpriteRenderer* sprite_ = nullptr;
    float elapsed_ = 0;
};

}  // namespace vb
