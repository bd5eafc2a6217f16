#pragma once
// A sign in the world that rises by `rise` units over `seconds` as its
// sprite fades out, then goes: a pick-up's icon over the spot it was taken.
// Game time: it holds still while the game is paused.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class FloatAway : public Component {
  public:
    float rise = 0.7f;
    float seconds = 0.7f;

    void Describe(Fields& f) override { f("rise", rise)("seconds", seconds); }
    void OnStart() override;
    void OnFrame() override;

  private:
    Vec2 from_{};
    float age_ = 0.0f;
    float alpha_ = 1.0f;
};

}  // namespace vb
