#pragma once
// Loads scenes by name, one at a time.
#include <string>

#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class SceneLoadManager : public Component {
public:
    // The load completes after this frame. Going from the gold vault to the
    // money vault starts the money vault's music here.
    void LoadScene(const std::string& sceneName);
    // The level scene a progress code stands for on the build, with the music
    // the story hands over to it; false (nothing loaded) for a code outside 1 to 10.
    bool LoadFloor(int code, bool isPC);
    // Makes the scene ready to load while this one runs on (behind a door's fade, during a
    // video), with `clips` besides those the scene names: the load that follows is quick.
    void PrepareScene(const std::string& sceneName, std::vector<std::string> clips = {});
    // What LoadFloor loads, made ready ahead with the music it hands over to.
    void PrepareFloor(int code, bool isPC);

    void Describe(Fields& f) override {
        f.Operation("LoadScene", &SceneLoadManager::LoadScene);
    }
};

}  // namespace vb
