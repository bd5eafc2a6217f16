#pragma once
// Field reflection. Each component lists its scene-set fields and bindable
// operations once, in Describe(Fields&):
//
//   void CopController::Describe(Fields& f) {
//       f("copLife", copLife)("visionArea", visionArea)("_copAnimator", _copAnimator);
//       f.Operation("ApplyDamage", &CopController::ApplyDamage);
//   }
//
// The scene loader, the dump and button bindings all walk that one list.
// How a value type is read from and written to JSON lives in FieldTraits<T>;
// later layers add their own types by specialising it.
//
// A plain record (not a component) that has Describe(Fields&) is a field
// type of its own: it reads from a JSON object and writes one, so a list of
// records is a scene-set field too:
//
//   struct SkinInformation {
//       int price = 0;
//       std::string name;
//       void Describe(Fields& f) { f("price", price)("name", name); }
//   };
//   ... f("skinPrefab", skinPrefab)  // std::vector<SkinInformation>
//
// ReadFields is that same loader for anything described this way, so assets
// made of small described parts (behaviour-tree tasks, timeline tracks) read
// their fields exactly as scenes do, with the same messages.
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Assets.hpp"
#include "platform/GameObject.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace vb {

using Json = nlohmann::json;

// What a field's traits may ask of the reader that feeds it.
class FieldReader {
  public:
    virtual ~FieldReader() = default;
    // Refuses the value; the message is completed with file, object and field.
    [[noreturn]] virtual void Fail(const std::string& problem) = 0;
    // Resolves an object path once every object of the file exists. `assign`
    // returns a problem, or an empty string when the target fits.
    virtual void DeferReference(const std::string& path,
                                std::function<std::string(GameObject*)> assign) = 0;
    virtual bool TemplateExists(const std::string& name) = 0;
    // A check of the loaded values (one field against another, a reference
    // against what it must hold); returns a problem or "". The scene loader
    // runs it once every reference has resolved; by default it runs now.
    virtual void DeferCheck(std::function<std::string()> check) {
        if (const std::string problem = check(); !problem.empty()) Fail(problem);
    }
};

// Passes everything on to another reader, with its problems prefixed (a list
// item, a record's field).
class PrefixedReader final : public FieldReader {
  public:
    PrefixedReader(FieldReader& outer, std::string prefix)
        : outer_(outer), prefix_(std::move(prefix)) {}
    [[noreturn]] void Fail(const std::string& problem) override {
        outer_.Fail(prefix_ + problem);
        std::abort();  // every reader's Fail throws
    }
    void DeferReference(const std::string& path,
                        std::function<std::string(GameObject*)> assign) override {
        outer_.DeferReference(path, std::move(assign));
    }
    bool TemplateExists(const std::string& name) override { return outer_.TemplateExists(name); }
    void DeferCheck(std::function<std::string()> check) override {
        outer_.DeferCheck([check = std::move(check), prefix = prefix_]() -> std::string {
            const std::string problem = check();
            return problem.empty() ? problem : prefix + problem;
        });
    }

  private:
    FieldReader& outer_;
    std::string prefix_;
};

// A reader for data files, which hold no scene references: problems throw
// AssetError with `where` in front.
class AssetFieldReader final : public FieldReader {
  public:
    explicit AssetFieldReader(std::string where) : where_(std::move(where)) {}
    [[noreturn]] void Fail(const std::string& problem) override;
    void DeferReference(const std::string&, std::function<std::string(GameObject*)>) override {
        Fail("scene references are not allowed here");
    }
    bool TemplateExists(const std::string& name) override;

  private:
    std::string where_;
};

namespace detail {
// A JSON number as a float, refused when it lies past a float's range (1e39 would read as
// infinity, which the physics and the navigation refuse without a word about the file).
float FloatOf(const Json& j, FieldReader& r);
}  // namespace detail

template <class T, class Enable = void>
struct FieldTraits;

class Fields {
  public:
    explicit Fields(Component* self = nullptr) : self_(self) {}
    virtual ~Fields() = default;

    template <class T>
    Fields& operator()(const char* name, T& value) {
        if (WantsFields()) {
            Field(name, FieldAccess{[&value](const Json& j, FieldReader& r) {
                                        FieldTraits<T>::Read(j, value, r);
                                    },
                                    [&value] { return FieldTraits<T>::Write(value); },
                                    [&value](const Json& j, FieldReader& r) -> FieldSetter {
                                        auto kept = std::make_shared<T>(value);
                                        FieldTraits<T>::Read(j, *kept, r);
                                        value = *kept;
                                        return [kept](void* field) {
                                            *static_cast<T*>(field) = *kept;
                                        };
                                    },
                                    &value});
        }
        return *this;
    }

    template <class C>
    Fields& Operation(const char* name, void (C::*op)()) {
        if (WantsOperations()) {
            C* self = dynamic_cast<C*>(self_);
            Op(name, [self, op](const Json&) { (self->*op)(); });
        }
        return *this;
    }
    // An operation with one argument (a slider's value, a toggle's state).
    template <class C, class A>
    Fields& Operation(const char* name, void (C::*op)(A)) {
        if (WantsOperations()) {
            C* self = dynamic_cast<C*>(self_);
            Op(name, [self, op](const Json& arg) {
                using Arg = std::remove_cvref_t<A>;
                (self->*op)(arg.is_null() ? Arg{} : arg.get<Arg>());
            });
        }
        return *this;
    }

    // A check of the values once they are loaded (see FieldReader::DeferCheck);
    // only the loaders run it.
    Fields& Check(std::function<std::string()> check) {
        Validate(std::move(check));
        return *this;
    }

    // Sets a value read once into the same field of another component of the
    // same class (how a prepared template fills its copies).
    using FieldSetter = std::function<void(void* field)>;
    struct FieldAccess {
        std::function<void(const Json&, FieldReader&)> read;
        std::function<Json()> write;
        // Reads into a kept copy of the value (references resolve into the
        // copy too), sets the field to it, and returns the setter of that copy.
        std::function<FieldSetter(const Json&, FieldReader&)> prepare;
        void* address;  // the field itself
    };

    // Refuses a value that the component cannot use (a negative size). Placed right after the
    // field in Describe, so it sees the value just read; only the scene loader acts on it, with
    // a message naming the file, the object and the field.
    Fields& Check(const char* name, bool ok, const char* problem) {
        if (!ok) Refuse(name, problem);
        return *this;
    }

  protected:
    virtual bool WantsFields() const { return true; }
    virtual bool WantsOperations() const { return false; }
    virtual void Field(const char* /*name*/, const FieldAccess& /*access*/) {}
    virtual void Refuse(const char* /*name*/, const char* /*problem*/) {}
    virtual void Op(const char* /*name*/, std::function<void(const Json&)> /*call*/) {}
    virtual void Validate(std::function<std::string()> /*check*/) {}

    Component* self_;
};

// Reads the fields that `describe` lists from the JSON object `j`, as the
// scene loader does for a component: absent fields keep their values, a key
// that names no field is refused unless it is one of `otherKeys` ("comment"
// always is). Problems reach `reader` as "field \"x\": ...".
void ReadFields(const std::function<void(Fields&)>& describe, const Json& j, FieldReader& reader,
                std::initializer_list<std::string_view> otherKeys = {});
// The fields that `describe` lists, as a JSON object (what the dump shows).
Json WriteFields(const std::function<void(Fields&)>& describe);

// Calls a named operation of one component; false when it has none.
bool CallOperation(Component& component, std::string_view operation, const Json& argument = {});
// Calls the operation on every component of the object that has it (how
// animation moments reach the game); returns how many had it.
int SendOperation(GameObject& object, std::string_view operation, const Json& argument = {});
// The names of a component's operations.
std::vector<std::string> OperationNames(Component& component);

// A press of a button or a value change, bound in the scene to an operation
// of a component: {"target": "Path/To/Object", "component": "GameController",
// "operation": "ButtonPause"}; "argument" is optional. For an object made at
// run time (the spawned player), {"targetTag": "Player", ...} finds the
// first active object with that tag when the binding fires.
struct OperationBinding {
    Ref<GameObject> target;
    std::string targetTag;
    std::string component;
    std::string operation;
    Json argument;

    // Calls it with the bound argument, or with `value` where none is bound.
    bool Invoke(const Json& value = {}) const;
};

// A template (prefab) by name: assets/templates/NAME.json.
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

// --- Traits of the value types every layer uses ---

template <>
struct FieldTraits<bool> {
    static void Read(const Json& j, bool& v, FieldReader& r) {
        if (!j.is_boolean()) r.Fail("expected true or false");
        v = j.get<bool>();
    }
    static Json Write(bool v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& v, FieldReader& r) {
        if (!j.is_number_integer()) r.Fail("expected a whole number");
        // A number past the field's range would wrap round into another.
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        constexpr auto kMin = static_cast<std::int64_t>(std::numeric_limits<T>::min());
        bool fits = false;
        if (j.is_number_unsigned()) {
            fits = j.get<std::uint64_t>() <= kMax;
        } else if (const std::int64_t n = j.get<std::int64_t>(); n < 0) {
            fits = n >= kMin;
        } else {
            fits = static_cast<std::uint64_t>(n) <= kMax;
        }
        if (!fits)
            r.Fail("expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
                   " to " + std::to_string(std::numeric_limits<T>::max()));
        v = j.get<T>();
    }
    static Json Write(T v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, FieldReader& r) {
        if (!j.is_number()) r.Fail("expected a number");
        v = static_cast<T>(detail::FloatOf(j, r));
    }
    static Json Write(T v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const Json& j, T& v, FieldReader& r) {
        if (!j.is_number_integer()) r.Fail("expected a whole number");
        v = static_cast<T>(j.get<std::underlying_type_t<T>>());
    }
    static Json Write(T v) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const Json& j, std::string& v, FieldReader& r) {
        if (!j.is_string()) r.Fail("expected a string");
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vec2> {
    static void Read(const Json& j, Vec2& v, FieldReader& r);
    static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Color> {
    static void Read(const Json& j, Color& v, FieldReader& r);
    static Json Write(Color v);
};

template <>
struct FieldTraits<Json> {
    static void Read(const Json& j, Json& v, FieldReader&) { v = j; }
    static Json Write(const Json& v) { return v; }
};

template <>
struct FieldTraits<TemplateRef> {
    static void Read(const Json& j, TemplateRef& v, FieldReader& r) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) r.Fail("expected a template name");
        v.name = j.get<std::string>();
        if (!r.TemplateExists(v.name)) r.Fail("no template named \"" + v.name + "\"");
    }
    static Json Write(const TemplateRef& v) { return v.name.empty() ? Json() : Json(v.name); }
};

// A field that names an asset of a folder (a timeline, a behaviour tree, an animator
// controller): null leaves the reference empty, anything but a name is refused with
// "expected WHAT name", and a name `load` cannot find fails with the loader's message.
template <class Ref, class Asset>
void ReadNamedAsset(const Json& j, Ref& v, std::shared_ptr<const Asset> Ref::*asset,
                    std::shared_ptr<const Asset> (*load)(std::string_view), std::string_view what,
                    FieldReader& r) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) r.Fail("expected " + std::string(what) + " name");
    try {
        v.*asset = load(j.get<std::string>());
        v.name = j.get<std::string>();
    } catch (const AssetError& e) {
        r.Fail(e.what());
    }
}

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, FieldReader& r) {
        if (!j.is_array()) r.Fail("expected a list");
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            PrefixedReader item(r, "item " + std::to_string(i) + ": ");
            FieldTraits<T>::Read(j[i], v[i], item);
        }
    }
    static Json Write(const std::vector<T>& v) {
        Json out = Json::array();
        for (const T& e : v) out.push_back(FieldTraits<T>::Write(e));
        return out;
    }
};

// Names to values: a JSON object ({"Door": "Room/Door", ...}).
template <class T>
struct FieldTraits<std::map<std::string, T>> {
    static void Read(const Json& j, std::map<std::string, T>& v, FieldReader& r) {
        if (!j.is_object()) r.Fail("expected an object of names to values");
        v.clear();
        for (const auto& [key, value] : j.items()) {
            PrefixedReader item(r, "\"" + key + "\": ");
            FieldTraits<T>::Read(value, v[key], item);
        }
    }
    static Json Write(const std::map<std::string, T>& v) {
        Json out = Json::object();
        for (const auto& [key, value] : v) out[key] = FieldTraits<T>::Write(value);
        return out;
    }
};

// A plain record: a type with Describe(Fields&) that is not a component.
template <class T>
concept DescribedRecord = !std::is_base_of_v<Component, T> && requires(T & t, Fields& f) {
    t.Describe(f);
};

template <DescribedRecord T>
struct FieldTraits<T> {
    static void Read(const Json& j, T& v, FieldReader& r) {
        ReadFields([&v](Fields& f) { v.Describe(f); }, j, r);
    }
    static Json Write(const T& v) {
        // Describe takes its fields by reference; writing only reads them.
        T& record = const_cast<T&>(v);
        return WriteFields([&record](Fields& f) { record.Describe(f); });
    }
};

// A reference by object path. For a component type, the first component of
// that type on the object.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const Json& j, Ref<T>& v, FieldReader& r) {
        v = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) r.Fail("expected an object path");
        r.DeferReference(j.get<std::string>(), [&v](GameObject* o) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                v = o;
                return {};
            } else {
                T* c = o->GetComponent<T>();
                if (!c) return "the object \"" + o->Path() + "\" has no such component";
                v = c;
                return {};
            }
        });
    }
    static Json Write(const Ref<T>& v) {
        T* t = v.Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return t->Path();
        } else {
            return t->gameObject().Path();
        }
    }
};

template <>
struct FieldTraits<OperationBinding> {
    static void Read(const Json& j, OperationBinding& v, FieldReader& r);
    static Json Write(const OperationBinding& v);
};

}  // namespace vb
