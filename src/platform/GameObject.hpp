#pragma once
// Scene objects and their transforms.
//
// A Scene owns its GameObjects; a GameObject owns its Components and has a
// name, a tag, a layer, an active flag, a parent and children, and a
// transform. An object is active in the hierarchy when it and all its
// parents are active; only such objects' components run and are found by the
// Find functions.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Ref.hpp"

namespace vb {

class Component;
class Engine;
class GameObject;
class Scene;

// Position, rotation about the view axis (degrees, counter-clockwise) and
// scale, each local to the parent; the world values are derived on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec2 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s);

    Vec2 Position() const;
    void SetPosition(Vec2 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec2 LossyScale() const;
    void Translate(Vec2 worldDelta) { SetPosition(Position() + worldDelta); }

    // Local point to world point and back.
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    // Local direction to world direction (rotation only).
    Vec2 TransformDirection(Vec2 local) const { return local.Rotated(Rotation()); }
    Vec2 Right() const { return TransformDirection({1, 0}); }
    Vec2 Up() const { return TransformDirection({0, 1}); }

    Transform* Parent() const;
    GameObject& gameObject() const { return owner_; }

private:
    // Counted by the engine (Engine::PlaceEdits).
    void NoteEdit();

    GameObject& owner_;
    Vec2 localPosition_{};
    float localRotation_ = 0.0f;
    Vec2 localScale_{1, 1};
};

class GameObject final : public Object {
public:
    GameObject(Engine& engine, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        ++placeEdits_;
    }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs OnCreate (first time), OnActivated and OnDeactivated as the
    // object and its children switch; deactivation ends their sequences.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    GameObject* Root();
    // Re-parents; with worldPositionStays the world placement is kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // A descendant by a path of names ("Gun/Muzzle"); "" or "." is this one.
    GameObject* Find(std::string_view path);
    // Names from the root down, joined with '/'.
    std::string Path() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    Scene& scene() const { return *scene_; }
    Engine& engine() const { return engine_; }
    // Destroy was called; the object goes at the end of the frame and is
    // still found and still runs until then.
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;

    void RefreshActiveInHierarchy();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    // What is read every frame comes first, so that finding an object's place in the world
    // (its parent, then its transform) is one look at memory rather than two or three.
    GameObject* parent_ = nullptr;
    Transform transform_{*this};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set once the object is woken
    bool destroyPending_ = false;
    bool dormant_ = false;  // built but not woken yet
    Engine& engine_;
    std::uint64_t& placeEdits_;  // the engine's count of changes to places
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

inline void Transform::NoteEdit() {
    ++owner_.placeEdits_;
}
inline void Transform::SetLocalPosition(Vec2 p) {
    localPosition_ = p;
    NoteEdit();
}
inline void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    NoteEdit();
}
inline void Transform::SetLocalScale(Vec2 s) {
    localScale_ = s;
    NoteEdit();
}

// Switches an object on or off when it is there: a reference the scene left
// empty, or whose object is gone, changes nothing.
inline void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}
// The same for entry `index` of a scene-set list; a short list leaves the rest alone.
inline void Show(const std::vector<Ref<GameObject>>& objects, int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(objects.size()))
        Show(objects[static_cast<std::size_t>(index)], shown);
}
inline void ShowAll(const std::vector<Ref<GameObject>>& objects, bool shown) {
    for (const Ref<GameObject>& o : objects) Show(o, shown);
}

}  // namespace vb

#include "platform/Component.hpp"

namespace vb {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static const bool noted = Component::NoteFrameHooks(typeid(T), Component::FrameHooksOf<T>());
    (void)noted;
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const GameObject* child : children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace vb
