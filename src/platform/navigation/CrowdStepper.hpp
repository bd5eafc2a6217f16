#pragma once
// Steps a Detour crowd one frame.
//
// Every agent is stepped every frame, unless stepping in turns is switched on
// (inTurns). Then a crowd of a few hundred agents is still stepped whole
// every frame, and a bigger one in turns: the agents in or near the camera's
// view, and those
// waiting for a path, every frame; each of the others (out of sight, where
// nobody sees how smoothly it steers) every kTurns-th frame, over the last
// kTurns frames' time. The agents stepped in turns meet only the others of
// their own turn, so out of sight they may stand closer than their radii
// for a while; the margin round the view gives them time to part before
// they come into sight. That changes play (out of sight, a crowd of a
// thousand closes in sooner and thins out at doorways), which is why it is
// off unless a crowd too big to step whole asks for it.
#include <array>
#include <optional>
#include <vector>

#include "platform/Math.hpp"

class dtCrowd;

namespace vb {

class Engine;

// What the camera sees, widened by a margin: the agents inside are stepped every frame.
struct CrowdView {
    Vec2 min, max;
    bool Holds(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class CrowdStepper {
  public:
    static constexpr int kTurnsFrom = 256;  // more agents than this are stepped in turns
    static constexpr int kTurns = 8;
    static constexpr float kViewMargin = 4.0f;  // world units round the camera's view

    // Off: every agent steps every frame, whatever the crowd's size.
    bool inTurns = false;

    // The main camera's view, with the margin; none without a live camera.
    static std::optional<CrowdView> CameraView(Engine& engine);

    // Steps `crowd` a frame of `dt` (above 0). Without a view every agent is
    // stepped, as in a small crowd. With `detourSeconds`, the time inside
    // Detour's own updates is added there.
    void Step(dtCrowd& crowd, float dt, const std::optional<CrowdView>& view,
              double* detourSeconds = nullptr);

    // How many agents the last frame stepped, of how many in the crowd.
    int Stepped() const { return stepped_; }
    int InCrowd() const { return inCrowd_; }

  private:
    // This frame's agents by crowd index: stepped over the frame, stepped
    // over their turn's time, not stepped.
    std::vector<int> everyFrame_, thisTurn_, resting_;
    std::array<float, kTurns> recent_{};  // the last kTurns frames' time
    int turn_ = 0;
    int stepped_ = 0;
    int inCrowd_ = 0;
};

}  // namespace vb
