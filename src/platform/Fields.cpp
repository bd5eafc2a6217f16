/*
 * Turns JSON into the values of described fields and back, and calls a component's operations by
 * name. One describe callback serves reading and writing: ReadFields and WriteFields each pass it
 * a visitor that reads or collects the fields it names. Operations use the same visitor idea, with
 * one that gathers only the callable entries of Describe. A binding is read in two stages: its
 * shape at once, its target object in a callback the reader runs later. Problems end in the
 * reader's Fail, which for asset files throws.
 */
#include "platform/Fields.hpp"

#include <cmath>
#include <limits>
#include <set>

#include "platform/Assets.hpp"
#include "platform/Component.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"

namespace vb {

float detail::FloatOf(const Json& j, FieldReader& r) {
    const double d = j.get<double>();
    // The negated test also refuses NaN, for which every comparison is false. A value such as 1e39
    // fits a double but not a float, whose largest is about 3.4e38.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        r.Fail("expected a number within a float's range, not " + Excerpt(j.dump()));
    return static_cast<float>(d);
}

void FieldTraits<Vec2>::Read(const Json& j, Vec2& v, FieldReader& r) {
    // The size must be exactly 2 in both forms, so a third number or a stray key is refused rather
    // than dropped.
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v = {detail::FloatOf(j[0], r), detail::FloatOf(j[1], r)};
    } else if (j.is_object() && j.size() == 2 && j.contains("x") && j.contains("y") &&
               j["x"].is_number() && j["y"].is_number()) {
        v = {detail::FloatOf(j["x"], r), detail::FloatOf(j["y"], r)};
    } else {
        r.Fail("expected a vector [x, y]");
    }
}

void FieldTraits<Color>::Read(const Json& j, Color& v, FieldReader& r) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The digits are checked before std::stoul sees them, as it would throw on text with no
        // digits and stop early at a bad second one.
        const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shaped) r.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        float c[4] = {1, 1, 1, 1};
        // Pair i starts at 1 + 2i: "#ff8000" gives 255, 128 and 0 from positions 1, 3 and 5, so
        // about (1, 0.502, 0). With seven characters the loop ends there and alpha keeps its 1.
        for (std::size_t i = 0; 1 + 2 * i < s.size(); ++i)
            c[i] = static_cast<float>(std::stoul(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
        v = {c[0], c[1], c[2], c[3]};
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) r.Fail("expected colour components from 0 to 1");
            c[i] = detail::FloatOf(j[i], r);
        }
        v = {c[0], c[1], c[2], c[3]};
        return;
    }
    r.Fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
}

Json FieldTraits<Color>::Write(Color v) { return Json::array({v.r, v.g, v.b, v.a}); }

void FieldTraits<OperationBinding>::Read(const Json& j, OperationBinding& v, FieldReader& r) {
    const bool byPath = j.is_object() && j.contains("target") && j["target"].is_string();
    const bool byTag = j.is_object() && j.contains("targetTag") && j["targetTag"].is_string();
    // The two flags are equal when both targets are given or neither is, so exactly one is
    // required. A value that is not an object leaves both false and fails here too.
    if (byPath == byTag || !j.contains("operation") || !j["operation"].is_string())
        r.Fail("expected {\"target\": path (or \"targetTag\": tag), \"component\": name, "
               "\"operation\": name}");
    for (const auto& [key, _] : j.items())
        if (key != "target" && key != "targetTag" && key != "component" && key != "operation" &&
            key != "argument")
            r.Fail("unknown key \"" + key + "\" in an operation binding");
    // A "component" that is not a string makes the JSON library throw; JsonFields::Field turns
    // that into a failure naming the field.
    v.component = j.value("component", "");
    v.operation = j["operation"].get<std::string>();
    // Null stands for no fixed argument; Invoke then passes on the value it is given.
    v.argument = j.value("argument", Json());
    if (!v.component.empty() && !ComponentRegistry::Find(v.component))
        r.Fail("unknown component \"" + v.component + "\" in an operation binding");
    if (byTag) {
        // The object comes later: its operation is checked when the binding fires.
        v.targetTag = j["targetTag"].get<std::string>();
        return;
    }
    const std::string component = v.component;
    const std::string operation = v.operation;
    // The callback holds v by reference, so the binding must stay at the same address until the
    // reader has resolved its references. An empty result means no problem; other text describes
    // one.
    r.DeferReference(j["target"].get<std::string>(),
                     [&v, component, operation](GameObject* o) -> std::string {
                         v.target = o;
                         for (const auto& c : o->Components()) {
                             if (!component.empty() && c->TypeName() != component) continue;
                             for (const std::string& name : OperationNames(*c))
                                 if (name == operation) return {};
                         }
                         return "the object \"" + o->Path() + "\" has no operation \"" +
                                operation + "\"" +
                                (component.empty() ? "" : " on a " + component);
                     });
}

Json FieldTraits<OperationBinding>::Write(const OperationBinding& v) {
    Json out = {{"operation", v.operation}};
    if (v.targetTag.empty()) {
        out["target"] = v.target ? Json(v.target->Path()) : Json();
    } else {
        out["targetTag"] = v.targetTag;
    }
    if (!v.component.empty()) out["component"] = v.component;
    if (!v.argument.is_null()) out["argument"] = v.argument;
    return out;
}

// Throwing is what lets the readers above go on after a check without a return of their own.
[[noreturn]] void AssetFieldReader::Fail(const std::string& problem) {
    throw AssetError(where_ + ": " + problem);
}

bool AssetFieldReader::TemplateExists(const std::string& name) {
    return Assets::Exists("templates/" + name + ".json");
}

namespace {

// Feeds the described fields from one JSON object.
class JsonFields final : public Fields {
public:
    JsonFields(const Json& json, FieldReader& reader) : json_(json), reader_(reader) {}
    // The keys that a described field took, which ReadFields compares with those present.
    std::set<std::string, std::less<>> used;

protected:
    void Field(const char* name, const FieldAccess& access) override {
        const auto it = json_.find(name);
        // An absent key leaves the field at the value it already had, so defaults survive.
        if (it == json_.end()) return;
        used.insert(name);
        PrefixedReader field(reader_, std::string("field \"") + name + "\": ");
        try {
            access.read(*it, field);
        } catch (const nlohmann::json::exception& e) {
            field.Fail(e.what());
        }
    }
    void Validate(std::function<std::string()> check) override {
        reader_.DeferCheck(std::move(check));
    }

private:
    const Json& json_;
    FieldReader& reader_;
};

class JsonWriter final : public Fields {
public:
    Json out = Json::object();

protected:
    void Field(const char* name, const FieldAccess& access) override { out[name] = access.write(); }
};

}  // namespace

// The description runs first, as only then is it known which keys are fields. If it names just
// "speed", an object that also holds "sped" fails, unless otherKeys lists it; "comment" is always
// let through.
void ReadFields(const std::function<void(Fields&)>& describe, const Json& j, FieldReader& reader,
                std::initializer_list<std::string_view> otherKeys) {
    if (!j.is_object()) reader.Fail("expected an object of fields");
    JsonFields fields(j, reader);
    describe(fields);
    for (const auto& [key, _] : j.items()) {
        if (key == "comment" || fields.used.count(key)) continue;
        bool other = false;
        for (const std::string_view k : otherKeys) other = other || k == key;
        if (!other) reader.Fail("unknown field \"" + key + "\"");
    }
}

Json WriteFields(const std::function<void(Fields&)>& describe) {
    JsonWriter writer;
    describe(writer);
    // A member of a local is not moved on return by itself; without std::move the whole JSON tree
    // would be copied.
    return std::move(writer.out);
}

namespace {
// Walks a component's operations only.
class OperationLister : public Fields {
public:
    explicit OperationLister(Component* self) : Fields(self) {}
    std::vector<std::pair<std::string, std::function<void(const Json&)>>> ops;

protected:
    bool WantsFields() const override { return false; }
    bool WantsOperations() const override { return true; }
    void Op(const char* name, std::function<void(const Json&)> call) override {
        ops.emplace_back(name, std::move(call));
    }
};
}  // namespace

// Describes the component anew on each call and runs the first operation of that name, after
// Describe has returned. True means that it was found and called, not that it had an effect.
bool CallOperation(Component& component, std::string_view operation, const Json& argument) {
    OperationLister lister(&component);
    component.Describe(lister);
    for (auto& [name, call] : lister.ops) {
        if (name == operation) {
            call(argument);
            return true;
        }
    }
    return false;
}

int SendOperation(GameObject& object, std::string_view operation, const Json& argument) {
    int calls = 0;
    // A call may add or remove components: take the list first.
    std::vector<Ref<Component>> components;
    for (const auto& c : object.Components()) components.emplace_back(c.get());
    // A reference whose component is gone tests false and is skipped; components added by a call
    // are not visited. The result counts the components that had the operation.
    for (const Ref<Component>& c : components)
        if (c && CallOperation(*c, operation, argument)) ++calls;
    return calls;
}

std::vector<std::string> OperationNames(Component& component) {
    OperationLister lister(&component);
    component.Describe(lister);
    std::vector<std::string> names;
    for (auto& op : lister.ops) names.push_back(op.first);
    return names;
}

// A tag is looked up at each call, so the binding can reach an object made after it was read.
// Without a match it returns false and calls nothing.
bool OperationBinding::Invoke(const Json& value) const {
    GameObject* o = targetTag.empty() ? target.Get() : FindWithTag(targetTag);
    if (!o) return false;
    const Json& arg = argument.is_null() ? value : argument;
    for (const auto& c : o->Components()) {
        if (!component.empty() && c->TypeName() != component) continue;
        // Stops at the first component that has the operation, unlike SendOperation. Returning at
        // once also means the list is not walked further after a call that may have changed it.
        if (CallOperation(*c, operation, arg)) return true;
    }
    return false;
}

}  // namespace vb
