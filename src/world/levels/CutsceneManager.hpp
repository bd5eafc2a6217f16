#pragma once
// What every one-time cutscene of the game shares: a director that plays its
// timeline, and the level's cutscene flag raised as it starts. Each floor's
// manager adds only the name of its play operation; the level script that
// drives it decides when to play and notices the end (IsCutsceneFinished()).
//
// The manager also notes when it played, so a level script can tell a
// timeline that should have ended long ago (HasOverrun) and end it (GiveUp)
// rather than wait with the game paused for ever.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/timeline/TimelineDirector.hpp"

namespace vb {

class CutsceneManager : public Component {
  public:
    Ref<TimelineDirector> _cutsceneDirector;

    // Real seconds a timeline may run past its length before it counts as stuck.
    static constexpr float kOverrunGrace = 1.0f;

    void Describe(Fields& f) override { f("_cutsceneDirector", _cutsceneDirector); }

    // Tells the director to play, then marks a cutscene running on the level.
    void Play();
    // True whenever the director is not playing, including before the first play.
    bool IsCutsceneFinished() const;
    // Still playing more than kOverrunGrace real seconds after its timeline's length.
    bool HasOverrun() const;
    // Stops the director, so the cutscene counts as finished.
    void GiveUp();
    // Played in this visit and not ended yet by its level script.
    bool InProgress() const { return inProgress_; }
    void Ended() { inProgress_ = false; }

  private:
    float playedAt_ = -1.0f;  // real time of the last Play()
    bool inProgress_ = false;
};

}  // namespace vb
