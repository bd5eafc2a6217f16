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
    // Makes the scene ready to load while this one runs on (behind a door's fade, during a
    // video), with `clips` besides those the scene names: the load that follows is quick.
    void PrepareScene(const std::string& sceneName, std::vector<std::string> clips = {});

    void Describe(Fields& f) override {
        f.Operation("LoadScene", &SceneLoadManager::LoadScene);
    }
};

}  // namespace vb
