/*
 * Polls once a frame whether the pointer is over this object and swaps the cursor only when the
 * answer changes. The last answer is kept in pointerOver_, which deactivation resets, so a pointer
 * still over the object counts as entering again afterwards.
 */
#include "session/CursorController.hpp"

#include "platform/Camera.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Input.hpp"
#include "platform/physics/Collider2D.hpp"

namespace vb {

VB_COMPONENT(CursorController);

void CursorController::OnStart() {
    // Uses Auto here whatever cursorMode holds; the field applies from the first enter or exit.
    Cursor::SetCursor(cursorTexture, cursorHotSpot, CursorMode::Auto);
}

// The engine has no pointer-over-collider hook for world objects, so the
// pointer is tested against this object's colliders once a frame.
void CursorController::OnFrame() {
    const bool over = PointerOverCollider();
    if (over == pointerOver_) return;
    pointerOver_ = over;
    if (over) {
        OnMouseEnter();
    } else {
        OnMouseExit();
    }
}

void CursorController::OnMouseEnter() {
    Cursor::SetCursor(cursorTexture, cursorHotSpot, cursorMode);
}

void CursorController::OnMouseExit() {
    Cursor::SetCursor({}, {}, cursorMode);
}

bool CursorController::PointerOverCollider() const {
    const Camera* camera = Camera::Main();
    // Without a main camera the pointer counts as outside, so OnMouseExit() runs if it was over.
    if (!camera) return false;
    const Vec2 point = camera->ScreenToWorldPoint(Input::MousePosition());
    // One active collider under the pointer is enough; disabled ones are passed over.
    for (const Collider2D* collider : gameObject().GetComponents<Collider2D>())
        if (collider->IsActiveAndEnabled() && collider->OverlapPoint(point)) return true;
    return false;
}

}  // namespace vb
