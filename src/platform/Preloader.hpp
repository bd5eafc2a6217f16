#pragma once
// Gets ready, while a scene runs, what the scene that follows needs at once: its sound clips
// synthesised and its scene files read, one a frame from the frame after this scene's first
// one. The sound bank and the asset cache keep them as if they had been used, so the next
// scene's first frame does not wait for them; a clip or file never asked for costs only its
// own preparation. A splash that plays for seconds has the time to spare.
//
// It changes nothing that is seen or heard: a scene loaded before the preloader is done
// prepares the rest itself, as it would have without it. A file it cannot read is left to
// the scene's own load, which reports it.
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"
#include "platform/Sequence.hpp"
#include "platform/audio/AudioClip.hpp"

namespace vb {

class Preloader : public Component {
  public:
    std::vector<AudioClip> clips;
    std::vector<std::string> scenes;  // scene names, as loaded

    void Describe(Fields& f) override { f("clips", clips)("scenes", scenes); }
    void OnStart() override;
    // True once everything is prepared.
    bool Done() const { return done_; }

  private:
    Sequence Prepare();
    bool done_ = false;
};

}  // namespace vb
