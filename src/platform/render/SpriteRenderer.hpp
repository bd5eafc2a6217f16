#pragma once
// Draws its object as a sprite: a name looked up in assets/sprites.json for
// its placeholder look, tinted by `color`, mirrored by the flips, ordered by
// sorting layer and then by order within the layer.
#include <string>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    void Describe(Fields& f) override {
        f("sprite", sprite)("color", color)("flipX", flipX)("flipY", flipY)(
            "sortingLayer", sortingLayer)("sortingOrder", sortingOrder);
    }
};

}  // namespace vb
