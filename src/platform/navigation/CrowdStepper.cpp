/*
 * Advances a Detour crowd by one frame, either whole or split into agents stepped now, agents
 * whose turn has come and agents left out. Step sorts the active agents into three index lists,
 * then hides groups from Detour by clearing their active flags round two updates with different
 * time spans. CameraView supplies the rectangle that decides which agents count as in sight.
 */
#include "platform/navigation/CrowdStepper.hpp"

#include <DetourCrowd.h>

#include <chrono>
#include <numeric>

#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/navigation/NavMeshData.hpp"

namespace vb {
namespace {

// Detour forgets a path it has found for an agent that does not collect it
// within two updates, and the agent asks again: one whose path is being
// searched for steps every frame.
bool WaitsForPath(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

std::optional<CrowdView> CrowdStepper::CameraView(Engine& engine) {
    const Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    const Vec2 screen = engine.ScreenSize();
    const float halfHeight = camera->orthographicSize;
    // With an orthographicSize of 5 on a 1920 by 1080 screen the half width is 5 * 1920 / 1080 =
    // 8.9, and 12.9 with the margin.
    const float halfWidth = screen.y > 0 ? halfHeight * screen.x / screen.y : halfHeight;
    const Vec2 half{halfWidth + kViewMargin, halfHeight + kViewMargin};
    const Vec2 at = camera->transform().Position();
    return CrowdView{at - half, at + half};
}

void CrowdStepper::Step(dtCrowd& crowd, float dt, const std::optional<CrowdView>& view,
                        double* detourSeconds) {
    const auto update = [&](float time) {
        const auto start = std::chrono::steady_clock::now();
        crowd.update(time, nullptr);
        if (detourSeconds)
            *detourSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The time is recorded in every call, even when the crowd is stepped whole, so that the sum
    // below is right as soon as turns begin.
    turn_ = (turn_ + 1) % kTurns;
    recent_[turn_] = dt;
    everyFrame_.clear();
    thisTurn_.clear();
    resting_.clear();
    // Detour counts its agent slots here, free ones included, hence the test of active below.
    const int count = crowd.getAgentCount();
    for (int i = 0; i < count; ++i) {
        const dtCrowdAgent& ag = *crowd.getAgent(i);
        if (!ag.active) continue;
        // An agent not walking on the mesh is never made to wait its turn. The others go by index:
        // agent 10 steps when turn_ is 10 % 8 = 2.
        if (!view || ag.state != DT_CROWDAGENT_STATE_WALKING || WaitsForPath(ag) ||
            view->Holds(NavMeshData::To2D(ag.npos)))
            everyFrame_.push_back(i);
        else
            (i % kTurns == turn_ ? thisTurn_ : resting_).push_back(i);
    }
    inCrowd_ = static_cast<int>(everyFrame_.size() + thisTurn_.size() + resting_.size());
    if (!inTurns || inCrowd_ <= kTurnsFrom ||
        everyFrame_.size() == static_cast<std::size_t>(inCrowd_)) {
        update(dt);
        stepped_ = inCrowd_;
        return;
    }

    // Those in sight over this frame, then this turn's over their last kTurns frames.
    const auto activate = [&crowd](const std::vector<int>& agents, bool active) {
        for (const int i : agents) crowd.getEditableAgent(i)->active = active;
    };
    // Detour's update passes over inactive agents. Each flag cleared from here on must be set
    // again before returning: an agent left inactive would be skipped by the next Step, and its
    // slot would look free to Detour.
    activate(thisTurn_, false);
    activate(resting_, false);
    update(dt);
    activate(everyFrame_, false);
    activate(thisTurn_, true);
    // Eight frames of 1/60 s make one step of 0.133 s, the time since these agents' last turn.
    update(std::accumulate(recent_.begin(), recent_.end(), 0.0f));
    activate(everyFrame_, true);
    activate(resting_, true);
    stepped_ = static_cast<int>(everyFrame_.size() + thisTurn_.size());
}

}  // namespace vb
