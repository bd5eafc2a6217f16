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
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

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
};

template <class T, class Enable = void>
struct FieldTraits;

class Fields {
public:
    explicit Fields(Component* self = nullptr) : self_(self) {}
    virtual ~Fields() = default;

    template <class T>
    Fields& operator()(const char* name, T& value) {
        if (WantsFields()) {
            Field(name, FieldAccess{
                            [&value](const Json& j, FieldReader& r) {
                                FieldTraits<T>::Read(j, value, r);
                            },
                            [&value] { return FieldTraits<T>::Write(value); }});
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

    struct FieldAccess {
        std::function<void(const Json&, FieldReader&)> read;
        std::function<Json()> write;
    };

protected:
    virtual bool WantsFields() const { return true; }
    virtual bool WantsOperations() const { return false; }
    virtual void Field(const char* /*name*/, const FieldAccess& /*access*/) {}
    virtual void Op(const char* /*name*/, std::function<void(const Json&)> /*call*/) {}

    Component* self_;
};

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
        v = j.get<T>();
    }
    static Json Write(T v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& v, FieldReader& r) {
        if (!j.is_number()) r.Fail("expected a number");
        v = j.get<T>();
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

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& v, FieldReader& r) {
        if (!j.is_array()) r.Fail("expected a list");
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldTraits<T>::Read(j[i], v[i], r);
    }
    static Json Write(const std::vector<T>& v) {
        Json out = Json::array();
        for (const T& e : v) out.push_back(FieldTraits<T>::Write(e));
        return out;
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
