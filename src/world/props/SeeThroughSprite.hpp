#pragma once
// The rule every see-through sprite follows (corner stones, bar grids, tubes):
// while anything at all stays in its trigger area (the player, an enemy, a
// round), the sprite takes its see-through colour, element 1 of
// `colorsArray`; as soon as something leaves, its normal colour, element 0.
// Each named kind is a thin class of its own, as the scenes name them.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

class SeeThroughSprite : public Component {
  public:
    std::vector<Color> colorsArray{Color::White(), Color{1, 1, 1, 0.35f}};

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnTriggerStay(Collider2D& other) override;
    void OnTriggerExit(Collider2D& other) override;

  protected:
    SeeThroughSprite() = default;

  private:
    void TakeColour(std::size_t index);

    Ref<SpriteRenderer> sprite_;
};

}  // namespace vb
