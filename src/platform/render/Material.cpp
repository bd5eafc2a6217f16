/*
 * Keeps the float properties of materials, hands out numbers for property names, and loads the
 * shared materials on the first lookup. Calls that take an id turn it back into a name through the
 * process-wide table and then use the overloads by name, so both forms reach the same value. Scene
 * fields get their material from the running engine's library and hold the shared object itself;
 * Instance makes a separate one to change.
 */
#include "platform/render/Material.hpp"

#include <cmath>
#include <mutex>
#include <vector>

#include "platform/Assets.hpp"
#include "platform/Engine.hpp"
#include "platform/render/LookColor.hpp"
#include "platform/render/RenderSystem.hpp"

namespace vb {

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}
// Throws std::out_of_range for an id that PropertyToID did not give out, whereas a known id for a
// float the material lacks reads as 0.
float Material::GetFloat(int id) const {
    return GetFloat(Shader::PropertyName(id));
}

// Looks up by view first, so that a string is built only when the property is new and not on later
// changes.
void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end())
        floats_.emplace(std::string(property), value);
    else
        it->second = value;
}
void Material::SetFloat(int id, float value) {
    SetFloat(Shader::PropertyName(id), value);
}

bool Material::HasFloat(std::string_view property) const {
    return floats_.contains(property);
}

// The floats are held by value, so the copy can change without touching its source. Copying an
// instance keeps its name, so "Glow (Instance)" does not gain a second suffix.
std::shared_ptr<Material> Material::Instance() const {
    auto copy = std::make_shared<Material>(*this);
    if (!instance_) copy->name_ = name_ + " (Instance)";
    copy->instance_ = true;
    return copy;
}

namespace {
// A name's position is its id. Names are only ever appended, so an id keeps its meaning for the
// life of the process.
struct PropertyTable {
    std::mutex lock;
    std::vector<std::string> names;
};
PropertyTable& Properties() {
    // Built on the first call, so ids can be asked for even while other static objects are being
    // initialised.
    static PropertyTable table;
    return table;
}
}  // namespace

// Gives the same id for the same name and a new one for a new name: the first name asked for gets
// 0, the next 1. Ids follow the order of asking, so they must not be saved. The search is linear
// and under the lock, so callers do better to keep the id.
int Shader::PropertyToID(std::string_view name) {
    PropertyTable& t = Properties();
    std::lock_guard guard(t.lock);
    for (std::size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name) return static_cast<int>(i);
    t.names.emplace_back(name);
    return static_cast<int>(t.names.size() - 1);
}

const std::string& Shader::PropertyName(int id) {
    PropertyTable& t = Properties();
    std::lock_guard guard(t.lock);
    if (id < 0 || static_cast<std::size_t>(id) >= t.names.size())
        throw std::out_of_range("no shader property with id " + std::to_string(id));
    return t.names[static_cast<std::size_t>(id)];
}

void MaterialLibrary::Load() {
    // Set before anything can throw, so the file is read once: after an error later lookups see
    // just the materials stored before it.
    loaded_ = true;
    constexpr const char* kRelative = "materials.json";
    // Without the file the library is empty and every lookup gives null.
    if (!Assets::Exists(kRelative)) return;
    // Named by its path: the message is about this file, not the scene that named a material.
    const std::string file = Assets::Path(kRelative).string();
    const Json& doc = Assets::ReadJson(kRelative);
    if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_object())
        throw AssetError(file + ": expected {\"materials\": {name: material}}");
    for (const auto& [name, j] : doc["materials"].items()) {
        const std::string where = file + ": material \"" + Excerpt(name) + "\"";
        if (!j.is_object()) throw AssetError(where + ": expected an object");
        // Checked first because value() below throws the JSON library's own error on a wrong type,
        // without the material's name.
        if (j.contains("shader") && !j["shader"].is_string())
            throw AssetError(where + ": \"shader\" must be a name");
        auto m = std::make_shared<Material>(name, j.value("shader", "sprite"));
        for (const auto& [key, value] : j.items()) {
            if (key == "shader" || key == "comment") continue;
            if (key == "color") {
                m->color = ParseLookColor(value, where + ", color");
            } else if (key == "floats") {
                if (!value.is_object()) throw AssetError(where + ": floats is {name: number}");
                for (const auto& [f, v] : value.items()) {
                    // Written as a negated comparison so that NaN fails too. The limit lies below
                    // a float's largest value, about 3.4e38, so the conversion cannot overflow.
                    if (!v.is_number() || !(std::fabs(v.get<double>()) <= 1e30))
                        throw AssetError(where + ": float \"" + Excerpt(f) +
                                         "\" is not a number within a float's range");
                    m->SetFloat(f, v.get<float>());
                }
            } else if (key == "offset") {
                if (!value.is_array() || value.size() != 2 || !value[0].is_number() ||
                    !value[1].is_number() || !(std::fabs(value[0].get<double>()) <= 1e30) ||
                    !(std::fabs(value[1].get<double>()) <= 1e30))
                    throw AssetError(where + ": offset is [x, y]");
                m->SetMainTextureOffset({value[0].get<float>(), value[1].get<float>()});
            } else {
                // A misspelt key stops the load instead of being silently ignored.
                throw AssetError(where + ": unknown key \"" + Excerpt(key) + "\"");
            }
        }
        // Stored only after all its keys were accepted, so a half-read material cannot be found.
        materials_[name] = std::move(m);
    }
}

MaterialRef MaterialLibrary::Find(std::string_view name) {
    if (!loaded_) Load();
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

MaterialLibrary& MaterialLibrary::Current() {
    return Engine::Current().GetSystem<RenderSystem>().Materials();
}

// Null in the data means no material, while an unknown name is an error. The field shares the
// library's object, so a change through it shows wherever that material is used.
void FieldTraits<MaterialRef>::Read(const Json& j, MaterialRef& v, FieldReader& r) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) r.Fail("expected a material name");
    const std::string name = j.get<std::string>();
    v = MaterialLibrary::Current().Find(name);
    if (!v) r.Fail("no material named \"" + name + "\" in materials.json");
}

Json FieldTraits<MaterialRef>::Write(const MaterialRef& v) {
    return v ? Json(v->Name()) : Json();
}

}  // namespace vb
