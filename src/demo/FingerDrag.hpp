#pragma once
// Demo: a crate on the floor that a finger drags about, away from the on-
// screen controls. A finger that goes down within `grabRadius` of it, where
// no UI element catches the touch, takes hold; the crate follows that finger
// (keeping where it was held) until it lifts. Other fingers may meanwhile
// hold the joysticks.
#include <optional>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class FingerDrag : public Component {
  public:
    float grabRadius = 0.8f;
    int drags = 0;  // how many times a finger took hold

    void Describe(Fields& f) override { f("grabRadius", grabRadius)("drags", drags); }
    void OnFrame() override;

  private:
    std::optional<int> finger_;
    Vec2 offset_{};
};

}  // namespace vb
