/*
 * Replays a cutscene after each stop and restarts it on C. The director's stopped event starts the
 * delayed replay, while the two operations count plays and signals and tint the courier.
 */
#include "demo/DemoCutscene.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace vb {

VB_COMPONENT(DemoCutscene);

void DemoCutscene::OnStart() {
    if (!_director) return;
    _director->AddStoppedListener(*this, [this] { replay_ = StartSequence(ReplayLater()); });
}

void DemoCutscene::OnFrame() {
    if (_director && Input::GetKeyDown(Key::C)) {
        // Drops a replay still waiting, so it cannot act after this restart.
        StopSequence(replay_);
        _director->Stop();
        _director->Play();
    }
}

Sequence DemoCutscene::ReplayLater() {
    // Real time: the cutscene itself plays on the real clock.
    co_await Wait::RealSeconds(replayDelay);
    // The cutscene may have been started again during the wait; it is then left to run.
    if (_director && !_director->IsPlaying()) _director->Play();
}

void DemoCutscene::CutsceneStarted() {
    ++plays;
    if (_courier) _courier->color = Color::White();
}

void DemoCutscene::CourierArrived() {
    ++signals;
    if (_courier) _courier->color = arrivedColor;
}

}  // namespace vb
