/*
 * Grabs, carries and drops one pushable object, as a two-state machine on `holdingObject`. While
 * free, OnFrame keeps refreshing `moveObject`; HoldObject fixes that choice and records its offset
 * from the player, and OnFrame then carries it until DropObject ends the hold.
 * `audioControllerBool` is a latch shared by these steps: starting a scrape clears it, and
 * standing still or dropping sets it again.
 */
#include "world/props/PushPullController.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Layers.hpp"
#include "platform/physics/Physics2D.hpp"
#include "player/PlayerController.hpp"
#include "services/GameManager.hpp"
#include "services/SoundEffects.hpp"

namespace vb {

VB_COMPONENT(PushPullController);

void PushPullController::Describe(Fields& f) {
    f("_pushPullButtonAnimator", _pushPullButtonAnimator)("moveObject", moveObject)(
        "forcePull", forcePull)("positionInitialObject", positionInitialObject)(
        "holdingObject", holdingObject)("audioControllerBool", audioControllerBool);
    f.Operation("HoldObject", &PushPullController::HoldObject)
        .Operation("DropObject", &PushPullController::DropObject)
        .Operation("HoldOrDropObject", &PushPullController::HoldOrDropObject);
}

void PushPullController::OnStart() {
    // Read once, so the button animation follows the platform as it was at the start.
    isMobile = GameManager::Instance()->ChangePlatformManager()->IsMobile();
    player = FindWithTag("Player");
    if (GameObject* loop = FindWithTag("LoopCar"))
        _audioSourceButton = loop->GetComponent<AudioSource>();
    _playerController = FindObjectOfType<PlayerController>();
}

GameObject* PushPullController::ClosestPushable() const {
    if (!player) return nullptr;
    const Vec2 from = player->transform().Position();
    GameObject* closest = nullptr;
    float best = 0.0f;
    for (Collider2D* c : Physics2D::OverlapCircleAll(from, kReach, Layers::GetMask({"PushAble"}))) {
        // The circle finds colliders, but the ranking goes by transform position. A wide box whose
        // edge is 1 unit away and whose position is 4 away loses to a small one at 3.
        const float d = Vec2::Distance(c->transform().Position(), from);
        if (!closest || d < best) {
            closest = &c->gameObject();
            best = d;
        }
    }
    return closest;
}

void PushPullController::OnFrame() {
    // The search must stop during a hold, or a nearer box passed on the way would replace the one
    // being carried. With nothing in reach this sets null, and HoldObject then does nothing.
    if (!holdingObject) moveObject = ClosestPushable();
    if (holdingObject) CarryHeldObject();
    // Runs whether or not something is held: standing still silences the scrape and lets the next
    // step start it again.
    if (!PlayerMoves()) {
        StopPushSounds();
        audioControllerBool = true;
    }
}

bool PushPullController::PlayerMoves() const {
    return _playerController && (_playerController->InputHorizontal() != 0.0f ||
                                 _playerController->InputVertical() != 0.0f);
}

// The held object is driven to its place beside the player through its body,
// so a wall stops it instead of letting it through.
void PushPullController::CarryHeldObject() {
    if (isMobile) SetButtonClicked(true);
    if (!moveObject || !player) return;
    // A box at (3, 1) grabbed by a player at (2, 0) has the offset (1, 1); once the player is at
    // (5, 0), its target is (6, 1).
    const Vec2 target = player->transform().Position() + positionInitialObject;
    if (rigMoveObject && rigMoveObject->IsSimulated())
        rigMoveObject->MovePosition(target);
    else
        moveObject->transform().SetPosition(target);
    // Only the first moving frame gets past the latch, so the sound is not started anew each
    // frame.
    if (!audioControllerBool || !PlayerMoves() || !_audioSourceButton) return;
    if (moveObject->CompareTag("PushAbleSafe")) {
        PlayEffect(_audioSourceButton, Fx::PushPullHeavy);
        audioControllerBool = false;
    } else if (moveObject->CompareTag("PushAble")) {
        PlayEffect(_audioSourceButton, Fx::PushPull);
        audioControllerBool = false;
    }
}

void PushPullController::HoldObject() {
    if (holdingObject || !moveObject || !player) return;
    rigMoveObject = moveObject->GetComponent<Rigidbody2D>();
    positionInitialObject = moveObject->transform().Position() - player->transform().Position();
    // A dropped box was left Static, so the body type has to be set again on each grab.
    if (rigMoveObject) rigMoveObject->SetBodyType(RigidbodyType2D::Dynamic);
    holdingObject = true;
    if (isMobile) SetButtonClicked(true);
}

void PushPullController::DropObject() {
    if (!holdingObject) return;
    // The held object may be gone by now; the body is then null and the physics steps are skipped.
    rigMoveObject = moveObject ? moveObject->GetComponent<Rigidbody2D>() : nullptr;
    // Both scrapes: a safe's would otherwise run on while the player walks away.
    StopPushSounds();
    if (rigMoveObject && player) {
        const Vec2 offset = moveObject->transform().Position() - player->transform().Position();
        rigMoveObject->AddForce((positionInitialObject - offset) * forcePull);
        rigMoveObject->SetVelocity({});
        rigMoveObject->SetBodyType(RigidbodyType2D::Static);
    }
    // Reset even without a body or a player, so the hold always ends and OnFrame can search again.
    holdingObject = false;
    audioControllerBool = true;
    if (isMobile) SetButtonClicked(false);
}

void PushPullController::HoldOrDropObject() {
    if (holdingObject)
        DropObject();
    else
        HoldObject();
}

void PushPullController::SetButtonClicked(bool clicked) {
    if (_pushPullButtonAnimator) _pushPullButtonAnimator->SetBool("isClicked", clicked);
}

void PushPullController::StopPushSounds() {
    StopEffect(_audioSourceButton, Fx::PushPull);
    StopEffect(_audioSourceButton, Fx::PushPullHeavy);
}

}  // namespace vb
