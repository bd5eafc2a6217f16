#pragma once
// Gets ready, while a scene runs, the scene that follows it: from this scene's first frame on,
// the first of `scenes` is made ready to load (Engine::PrepareScene: its objects, its mesh and
// the clips it names, with `clips` besides), a few milliseconds at the end of each frame; the
// scene files of the others are read once it is done, one a frame. A scene that plays for
// seconds (the splash, the menu, the last floor before the closing video) has the time.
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
