/*
 * Tracks whether the player stands in a box's grab area and turns the push-and-pull key into calls
 * on the shared PushPullController. The trigger callbacks keep the flags, button and hint up to
 * date through PlayerInside(). OnFrame() reads the key on PC, grabbing on press and dropping on
 * release. Elsewhere the key is not read here at all.
 */
#include "world/props/BoxPull.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/physics/Collider2D.hpp"
#include "services/Controls.hpp"
#include "services/GameManager.hpp"
#include "world/props/PushPullController.hpp"

namespace vb {

VB_COMPONENT(BoxPull);

namespace {
// The push-and-pull key of PC (the player's binding); the one place it is read.
bool PushPullKeyDown() {
    return Input::GetButtonDown(Controls::PushPull);
}
bool PushPullKeyUp() {
    return Input::GetButtonUp(Controls::PushPull);
}

void SetActive(const Ref<GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

void BoxPull::Describe(Fields& f) {
    f("button", button)("canPushPull", canPushPull)("enteredTrigger", enteredTrigger)(
        "pushPullTutorialHud", pushPullTutorialHud);
}

void BoxPull::OnStart() {
    _pushPullController = FindObjectOfType<PushPullController>();
    isPC = GameManager::Instance()->ChangePlatformManager()->IsPC();
}

// Both flags change together here, and OnFrame() needs both before it lets a grab start.
void BoxPull::PlayerInside(bool inside) {
    canPushPull = enteredTrigger = inside;
    SetActive(button, inside);
    SetActive(pushPullTutorialHud, inside);
}

void BoxPull::OnTriggerEnter(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) PlayerInside(true);
}

void BoxPull::OnTriggerStay(Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Set again on each stay, so the button and hint come back if something else hid them while
    // the player stood here.
    PlayerInside(true);
    if (isPC && PushPullKeyDown() && _pushPullController) _pushPullController->HoldObject();
}

void BoxPull::OnTriggerExit(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) PlayerInside(false);
}

bool BoxPull::Holding() const {
    // True while the controller holds anything, not just this box; OnFrame() compares moveObject
    // where the difference matters.
    return _pushPullController && _pushPullController->holdingObject;
}

void BoxPull::OnFrame() {
    if (!isPC || !_pushPullController) return;
    const bool inReach = canPushPull && enteredTrigger;
    if (PushPullKeyDown() && inReach) _pushPullController->HoldObject();
    // A box a wall held back may have left the player outside its area: its
    // own grab still ends when Space comes up.
    const bool holdingThis = Holding() && _pushPullController->moveObject == &gameObject();
    // Within reach, releasing the key calls DropObject() even if nothing is held.
    if (PushPullKeyUp() && (inReach || holdingThis)) _pushPullController->DropObject();
    // Leaving the area hides the hint through PlayerInside(false); this brings it back for as long
    // as a hold lasts.
    if (Holding()) SetActive(pushPullTutorialHud, true);
}

}  // namespace vb
