#pragma once
// Draws its object as a sprite: a name looked up in assets/sprites.json for
// its placeholder look, tinted by `color`, mirrored by the flips, ordered by
// sorting layer and then by order within the layer. An empty name draws
// nothing; an unknown one draws a magenta "?".
#include <string>

#include "platform/render/Renderer.hpp"

namespace vb {

class SpriteRenderer : public Renderer {
  public:
    std::string sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    void Describe(Fields& f) override {
        f("sprite", sprite)("color", color)("flipX", flipX)("flipY", flipY);
        DescribeRenderer(f);
    }
    void Draw(RenderContext& ctx) override;
};

}  // namespace vb
