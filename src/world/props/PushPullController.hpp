#pragma once
// The one grab of a floor: while free it keeps track of the pushable object
// nearest the player (layer "PushAble"); holding, it carries that object along
// with the player at the offset it had when grabbed, with the scrape of a box
// or a safe while the player moves. A dropped object turns static, so it
// stays where it was left and walking into it does not shift it.
//
// On PC each box's BoxPull grabs and drops as Space goes down and up; on
// mobile the on-screen grab button toggles the grab.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace vb {

class PlayerController;

class PushPullController : public Component {
  public:
    Ref<Animator> _pushPullButtonAnimator;
    Ref<GameObject> moveObject;  // the pushable in reach, or the one held
    Ref<GameObject> player;
    float forcePull = 10.0f;
    Ref<Rigidbody2D> rigMoveObject;
    Vec2 positionInitialObject{};  // the held object's offset from the player
    bool holdingObject = false;
    Ref<AudioSource> _audioSourceButton;
    bool audioControllerBool = true;  // the push sound may start
    Ref<PlayerController> _playerController;
    bool isMobile = false;

    static constexpr float kReach = 10.0f;

    void HoldObject();
    void DropObject();
    // The mobile grab button: drops what is held, else grabs.
    void HoldOrDropObject();
    // The pushable nearest the player within reach; the first found on a tie.
    GameObject* ClosestPushable() const;

    void Describe(Fields& f) override;
    void OnStart() override;
    void OnFrame() override;

  private:
    void CarryHeldObject();
    bool PlayerMoves() const;
    void SetButtonClicked(bool clicked);
    void StopPushSounds();
};

}  // namespace vb
