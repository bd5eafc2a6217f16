#pragma once
// What a renderer draws into: the painter, the looks and where the world
// lands on the screen.
#include "platform/render/Painter.hpp"
#include "platform/render/SpriteLook.hpp"

namespace vb {

struct RenderContext {
    ShapePainter& painter;
    const SpriteLibrary& sprites;
    Affine2D worldToScreen;  // world units to screen pixels
    double time = 0.0;       // real seconds, for effects that move on their own
};

}  // namespace vb
