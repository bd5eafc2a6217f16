#pragma once
// One whole frame, back to front: the camera's background, the tile map
// (floors, then walls), the sprites, lines and particles by sorting layer
// and order, the world canvases, the post-processing overlay while it is
// on, the screen canvases, and the pointer's picture.
#include "platform/Engine.hpp"
#include "platform/render/Painter.hpp"

namespace vb {

void DrawFrame(Engine& engine, Painter& painter);

}  // namespace vb
