#pragma once
// The life bar over a ground enemy's head. It keeps a slider's numbers (a
// maximum and a value from 0 to it) and shows them on a bar sprite that
// shrinks towards its left end as life goes. A sprite rather than a canvas
// widget: a level may hold many enemies, and each would need a canvas of
// its own. Each enemy has its own holder class (CopsSlider, SecuritySlider,
// …) because scenes name them; they all behave like this one.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

class EnemySlider : public Component {
  public:
    // The fill; it spans `width` world units along its object's x at full life.
    Ref<SpriteRenderer> lifeBar;
    float width = 1.0f;
    float maxValue = 1.0f;
    float value = 1.0f;

    // Write-only, like the bar itself: the enemy tells, the bar shows.
    void SetLifeMax(int lifeMax);
    // Life may go below zero; the bar stays empty then.
    void SetLife(int life);
    float Value() const { return value; }
    // How full the bar is, 0 to 1.
    float Fill() const;

    void Describe(Fields& f) override {
        f("lifeBar", lifeBar)("width", width)("maxValue", maxValue)("value", value);
    }
    void OnCreate() override;

  private:
    void Show();

    Vec2 restPosition_{};  // the fill's place at full life
    Vec2 restScale_{1, 1};
};

}  // namespace vb
