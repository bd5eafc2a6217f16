#include "platform/Preloader.hpp"

#include "platform/Assets.hpp"
#include "platform/Engine.hpp"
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
    Engine& engine = gameObject().engine();
    if (!scenes.empty()) {
        std::vector<std::string> names;
        for (const AudioClip& clip : clips) names.push_back(clip.name);
        engine.PrepareScene(scenes.front(), std::move(names));
        // Until it is ready, or something else is being prepared instead.
        while (engine.PreparingScene() && *engine.PreparingScene() == scenes.front() &&
               !engine.PreparationDone())
            co_await Wait::NextFrame();
    } else {
        for (const AudioClip& clip : clips)
            while (!SoundBank::Prepare(clip.name, 0.002)) co_await Wait::NextFrame();
    }
    for (std::size_t i = 1; i < scenes.size(); ++i) {
        co_await Wait::NextFrame();
        try {
            ReadScene(scenes[i]);
        } catch (const AssetError&) {
            // The scene's own load says what is wrong.
        }
    }
    done_ = true;
}

}  // namespace vb
