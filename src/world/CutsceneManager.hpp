#pragma once
// What every one-time cutscene of the game shares: a director that plays its
// timeline, and the level's cutscene flag raised as it starts. Each floor's
// manager adds only the name of its play operation; the level script that
// drives it decides when to play and notices the end (IsCutsceneFinished()).
#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/timeline/TimelineDirector.hpp"

namespace vb {

class CutsceneManager : public Component {
  public:
    Ref<TimelineDirector> _cutsceneDirector;

    void Describe(Fields& f) override { f("_cutsceneDirector", _cutsceneDirector); }

    // Tells the director to play, then marks a cutscene running on the level.
    void Play();
    // True whenever the director is not playing, including before the first play.
    bool IsCutsceneFinished() const;
};

}  // namespace vb
