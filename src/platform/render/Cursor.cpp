/*
 * Static access to the single CursorState held by the current engine's RenderSystem, which
 * DrawFrame reads each frame; setting a picture leaves visibility as it was, and hiding keeps the
 * picture.
 */
#include "platform/render/Cursor.hpp"

#include "platform/Engine.hpp"
#include "platform/render/RenderSystem.hpp"

namespace vb {

void Cursor::SetCursor(const std::string& picture, Vec2 hotSpot, CursorMode mode) {
    CursorState& c = Engine::Current().GetSystem<RenderSystem>().CursorPicture();
    c.picture = picture;
    c.hotSpot = hotSpot;
    c.mode = mode;
}

void Cursor::SetVisible(bool visible) {
    Engine::Current().GetSystem<RenderSystem>().CursorPicture().visible = visible;
}

const CursorState& Cursor::Current() {
    return Engine::Current().GetSystem<RenderSystem>().CursorPicture();
}

}  // namespace vb
