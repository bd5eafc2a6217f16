#pragma once
// Draws one canvas: its elements depth-first in the order of the objects
// and their components (children over parents), the renderers inside it in
// the canvas's world, then the open drop-down lists over everything.
#include "platform/render/Painter.hpp"
#include "platform/render/SpriteLook.hpp"

namespace vb {

class Canvas;

// `worldToScreen`, when given, replaces the canvas's own mapping of its
// world (a world canvas shakes along with the sprites).
void DrawCanvas(Canvas& canvas, ShapePainter& painter, const SpriteLibrary& sprites, double time,
                const Affine2D* worldToScreen = nullptr);

}  // namespace vb
