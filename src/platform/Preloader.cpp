#include "platform/Preloader.hpp"

#include "platform/Assets.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/audio/SoundBank.hpp"

namespace vb {

VB_COMPONENT(Preloader);

namespace {

// A scene file and the bases it is laid over.
void ReadScene(std::string name) {
    for (int depth = 0; depth < 8 && !name.empty(); ++depth) {
        const nlohmann::json& scene = Assets::ReadJson("scenes/" + name + ".json");
        name = scene.is_object() && scene.contains("base") && scene["base"].is_string()
                   ? scene["base"].get<std::string>()
                   : std::string();
    }
}

}  // namespace

void Preloader::OnStart() {
    StartSequence(Prepare());
}

Sequence Preloader::Prepare() {
    for (const AudioClip& clip : clips) {
        co_await Wait::NextFrame();
        try {
            SoundBank::Get(clip.name);
        } catch (const AssetError&) {
            // The scene that plays it says what is wrong.
        }
    }
    for (const std::string& scene : scenes) {
        co_await Wait::NextFrame();
        try {
            ReadScene(scene);
        } catch (const AssetError&) {
        }
    }
    done_ = true;
}

}  // namespace vb
