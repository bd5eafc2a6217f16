/*
 * Builds JSON snapshots of engine state, nested from the world to its objects to their components.
 * Each component describes itself to a visitor that stores every field it is handed under the
 * field's name, so nothing here knows a component class. The world dump adds clock values, the
 * active scene and the list of played sounds.
 */
#include "platform/Dump.hpp"

#include "platform/Layers.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace vb {
namespace {
class FieldDumper final : public Fields {
public:
    explicit FieldDumper(Component* self) : Fields(self) {}
    Json out = Json::object();

protected:
    // The name is the key, so a second field of the same name replaces the first.
    void Field(const char* name, const FieldAccess& access) override { out[name] = access.write(); }
};
}  // namespace

Json DumpComponent(Component& component) {
    FieldDumper dumper(&component);
    component.Describe(dumper);
    return {{"type", component.TypeName()},
            {"enabled", component.Enabled()},
            {"fields", std::move(dumper.out)}};
}

Json DumpObject(GameObject& object) {
    Json components = Json::array();
    for (const auto& c : object.Components()) components.push_back(DumpComponent(*c));
    const Vec2 p = object.transform().Position();
    // A braced list whose elements are all pairs starting with a string becomes an object, while
    // {p.x, p.y} becomes an array of two numbers.
    return {{"name", object.Name()},
            {"path", object.Path()},
            {"tag", object.Tag()},
            {"layer", Layers::LayerToName(object.Layer())},
            {"active", object.ActiveSelf()},
            {"activeInHierarchy", object.ActiveInHierarchy()},
            {"position", {p.x, p.y}},
            {"rotation", object.transform().Rotation()},
            {"components", std::move(components)}};
}

Json DumpSounds(Engine& engine) {
    const AudioSystem& audio = engine.GetSystem<AudioSystem>();
    Json played = Json::array();
    for (const AudioSystem::Played& p : audio.PlayedSounds())
        played.push_back({{"frame", p.frame}, {"source", p.source}, {"clip", p.clip}});
    return {{"played", std::move(played)}, {"dropped", audio.PlayedSoundsDropped()}};
}

Json DumpWorld(Engine& engine) {
    Json objects = Json::array();
    engine.ForEachObject([&](GameObject& o) {
        Json j = DumpObject(o);
        // Scenes are compared by address, not name. The key is added here, so DumpObject on its
        // own does not give it.
        j["survivesSceneChange"] = &o.scene() == &engine.SurvivorScene();
        objects.push_back(std::move(j));
    });
    return {{"scene", engine.ActiveScene().Name()},
            {"buildIndex", engine.ActiveScene().BuildIndex()},
            {"frame", engine.clock().frame},
            {"gameTime", engine.clock().gameTime},
            {"realTime", engine.clock().realTime},
            {"timeScale", engine.clock().timeScale},
            {"objects", std::move(objects)},
            {"sounds", DumpSounds(engine)}};
}

}  // namespace vb
