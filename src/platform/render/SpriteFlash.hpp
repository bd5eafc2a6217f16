#pragma once
// A flash of colour over the sprite of its object: Flash(tint, seconds)
// multiplies the sprite's colour by `tint` and lets it fade back to the
// sprite's own colour over `seconds` of game time. Only the colour changes,
// never the sprite or its shape, so it reads the same on any look.
//
// Whatever else sets the sprite's colour meanwhile (an animator's state, a
// fade) is taken as the sprite's own colour from then on: the flash lies
// over it and gives it back when it ends. It is applied after the frame's
// animation, so it shows on the frame it starts.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class SpriteRenderer;

class SpriteFlash : public Component {
  public:
    void Flash(Color tint, float seconds);
    bool Flashing() const { return active_; }
    Color Tint() const { return tint_; }

    void OnAfterFrame() override;
    void OnDeactivated() override { End(); }

  private:
    SpriteRenderer* Sprite();
    void Apply(float amount);
    void End();

    Ref<SpriteRenderer> sprite_;
    Color own_{};      // the sprite's colour under the flash
    Color written_{};  // what the flash wrote last
    Color tint_ = Color::White();
    float length_ = 0.0f;
    float left_ = 0.0f;
    bool active_ = false;
};

}  // namespace vb
