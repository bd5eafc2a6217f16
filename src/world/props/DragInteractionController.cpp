/*
 * Drags an object with the pointer, by the first button on mobile and the right button on PC. Each
 * frame OnFrame() turns the pointer into a world position, moves the current selection there, and
 * only then reads presses and releases. Pick() stores the selection and its offset, which the next
 * frames use to place it. On mobile, moving either joystick also ends the drag.
 */
#include "world/props/DragInteractionController.hpp"

#include "platform/Camera.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/physics/Physics2D.hpp"
#include "services/GameManager.hpp"

namespace vb {

VB_COMPONENT(DragInteractionController);

namespace {
constexpr int kTouch = 0;        // the first pointer button: a finger on mobile
constexpr int kRightButton = 1;  // PC

Joystick* JoystickTagged(const char* tag) {
    GameObject* o = FindWithTag(tag);
    return o ? o->GetComponent<Joystick>() : nullptr;
}

// A joystick that was not found counts as untouched, so a scene without one can still drag.
bool HasInput(const Ref<Joystick>& j) {
    return j && (j->Horizontal() != 0.0f || j->Vertical() != 0.0f);
}
}  // namespace

void DragInteractionController::Describe(Fields& f) {
    f("selectedObject", selectedObject)("_layer", _layer)("offset", offset);
}

void DragInteractionController::OnStart() {
    shootJoystick = JoystickTagged("JoystickShoot");
    moveJoystick = JoystickTagged("JoystickMove");
    const ChangePlatformManager* platform = GameManager::Instance()->ChangePlatformManager();
    isPC = platform->IsPC();
    isMobile = platform->IsMobile();
}

bool DragInteractionController::JoystickMoved() const {
    return HasInput(shootJoystick) || HasInput(moveJoystick);
}

void DragInteractionController::OnFrame() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Vec2 pointer = camera->ScreenToWorldPoint(Input::MousePosition());
    // Moving comes before the release check, so the object reaches the pointer's last position
    // before it is let go.
    if (selectedObject) selectedObject->transform().SetPosition(pointer + offset);
    if (isMobile) {
        if (Input::GetMouseButtonDown(kTouch)) Pick(pointer);
        // Joystick movement calls Release() even with nothing selected, and on the same frame as a
        // fresh Pick(), so a drag cannot go on while a stick is off centre.
        if (Input::GetMouseButtonUp(kTouch) && selectedObject)
            Release();
        else if (JoystickMoved())
            Release();
    } else if (isPC) {
        if (Input::GetMouseButtonDown(kRightButton)) Pick(pointer);
        if (Input::GetMouseButtonUp(kRightButton) && selectedObject) Release();
    }
}

// A press that finds no collider on _layer leaves the selection as it was.
void DragInteractionController::Pick(Vec2 pointer) {
    Collider2D* hit = Physics2D::OverlapPoint(pointer, _layer);
    if (!hit) return;
    selectedObject = &hit->gameObject();
    // Keeps the grabbed spot under the pointer instead of snapping the object's origin to it. An
    // object at (5, 2) picked at (4, 1) stores (1, 1), so moving the pointer to (6, 1) places it
    // at (7, 2).
    offset = selectedObject->transform().Position() - pointer;
}

}  // namespace vb
