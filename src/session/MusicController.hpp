#pragma once
// Starts the level's own music when the level starts.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class MusicController : public Component {
  public:
    // Index into the game manager's music list.
    int musicScene = 0;

    void Describe(Fields& f) override { f("musicScene", musicScene); }
    void OnStart() override;
    void NeededClips(std::vector<std::string>& clips) const override;
};

}  // namespace vb
