#pragma once
// The boss's jumps. Asked to move, the boss rests `waitMove` seconds, crouches
// for the 0.55 s anticipation, then flies along the waypoints without
// stopping to the next resting point (0, 4 and 8 of the nine), where it
// lands and waits to be asked again. The resting points are visited
// 0, 4, 8, 4, 0, 4, 8 … It cannot be hurt from the end of the rest until the
// movement task sees it land.
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/animation/Animator.hpp"

namespace vb {

class Boss01_Controller;

class Boss01_MovementController final : public Component {
  public:
    float bossSpeed = 12.0f;  // units per second in the air
    float waitMove = 2.0f;    // seconds of rest before a jump
    std::vector<Ref<GameObject>> waypoints;
    Ref<GameObject> middlePivot;  // what flies along the path
    int currentWaypointIndex = 0;
    int nextWaypointIndex = 0;
    bool move = false;
    int moveDirection = 1;
    float timeCount = 0.0f;
    float jumpTimeCount = 0.0f;
    bool stopTimeCount = false;
    bool stopJumpTimeCount = false;
    Ref<Boss01_Controller> _boss01Controller;
    Ref<Animator> _bossAnim;

    bool Move() const { return move; }
    void SetMove(bool value) { move = value; }

    // The crouch before take-off, in seconds.
    static constexpr float kAnticipation = 0.55f;
    static bool IsRestingPoint(int index) { return index == 0 || index == 4 || index == 8; }

    void Describe(Fields& f) override;
    void OnFrame() override;

  private:
    void ChangePosition();
    void MovementAnimation();
    void Land();
    bool BossAlive() const;
};

}  // namespace vb
