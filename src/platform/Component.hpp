#pragma once
// Components: the behaviour placed on scene objects.
//
// The engine calls a component at fixed moments (see Engine.hpp for the
// order within a frame):
//   OnCreate       once, when its object is made, or for an object made
//                  inactive, when it is first activated (enabled or not);
//   OnActivated    every time it becomes live: its object active in the
//                  hierarchy and the component enabled (right after OnCreate
//                  for a live component);
//   OnStart        once, before its first OnFrame, in the first frame in
//                  which it is live;
//   OnPhysicsStep  on every fixed physics step while live;
//   OnFrame        every frame while live, in creation order;
//   OnAfterFrame   every frame while live, after sequences and animators;
//   OnDeactivated  every time it stops being live;
//   OnDestroyed    once, when it or its object is destroyed (end of frame).
// Physics delivers OnContact and OnTriggerEnter/Stay/Exit after each world
// step, to live components only.
//
// Timed sequences and scheduled calls belong to the component that started
// them. Sequences end when the component is removed or destroyed or its
// object is deactivated; scheduled calls end only when the component is
// removed or destroyed (or cancelled), so they fire on inactive objects too.
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Ref.hpp"
#include "platform/Sequence.hpp"

namespace vb {

class Collider2D;
class Fields;
class GameObject;
class Transform;
struct Collision2D;

// Identifies a scheduled operation so that it can be cancelled by name.
struct OperationKey {
    std::type_index type = typeid(void);
    unsigned char bytes[16] = {};

    template <class C>
    static OperationKey Of(void (C::*op)()) {
        static_assert(sizeof(op) <= sizeof(bytes));
        OperationKey key;
        key.type = typeid(C);
        std::memcpy(key.bytes, &op, sizeof(op));
        return key;
    }
    bool operator==(const OperationKey& o) const {
        return type == o.type && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0;
    }
};

// The per-frame hooks a class overrides. The engine lists a component under
// each hook its class overrides and calls only those, so a scene full of
// components that only react to contacts or buttons costs nothing per frame.
enum FrameHook : std::uint8_t {
    kPhysicsStepHook = 1,
    kFrameHook = 2,
    kAfterFrameHook = 4,
    kAllFrameHooks = 7,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Created, enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }
    bool IsDestroyPending() const { return destroyPending_; }

    // The name this component's class is registered under.
    std::string_view TypeName() const;

    template <class T>
    T* GetComponent() const;

    // The frame hooks class T overrides, worked out by the compiler: a hook
    // that still names Component's own empty one is not overridden (a hook
    // redeclared private or protected cannot be named here, and counts).
    template <class T>
    static constexpr std::uint8_t FrameHooksOf();
    // Records a class's hooks; classes never recorded get every hook called.
    static bool NoteFrameHooks(std::type_index type, std::uint8_t hooks);
    static std::uint8_t FrameHooksOf(const Component& component);

    // Lists the component's scene-set fields and bindable operations once,
    // for the scene loader, the dump and button bindings.
    virtual void Describe(Fields&) {}
    // Names the sound clips the component plays once awake, so that a scene made ready
    // ahead (Engine::PrepareScene) has them made; asked of a dormant component.
    virtual void NeededClips(std::vector<std::string>& /*clips*/) const {}

    // --- Hooks, called by the engine only ---
    virtual void OnCreate() {}
    virtual void OnActivated() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}
    virtual void OnContact(const Collision2D&) {}
    virtual void OnTriggerEnter(Collider2D&) {}
    virtual void OnTriggerStay(Collider2D&) {}
    virtual void OnTriggerExit(Collider2D&) {}

    // --- Timed sequences ---
    // Runs the sequence at once up to its first wait, then from the frame
    // loop. On an object that is not active the sequence does not start.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();

    // --- Scheduled calls, in game time ---
    template <class C>
    void Invoke(void (C::*op)(), float delay) {
        Schedule(OperationKey::Of(op), Bind(op), delay, -1.0f);
    }
    template <class C>
    void InvokeRepeating(void (C::*op)(), float first, float period) {
        Schedule(OperationKey::Of(op), Bind(op), first, period);
    }
    template <class C>
    void CancelInvoke(void (C::*op)()) {
        Cancel(OperationKey::Of(op), true);
    }
    void CancelInvoke() { Cancel({}, false); }
    template <class C>
    bool IsInvoking(void (C::*op)()) const {
        return IsScheduled(OperationKey::Of(op));
    }

private:
    friend class Engine;
    friend class GameObject;

    template <class C>
    std::function<void()> Bind(void (C::*op)()) {
        C* self = dynamic_cast<C*>(this);
        return [self, op] { (self->*op)(); };
    }
    void Schedule(OperationKey key, std::function<void()> call, float delay, float period);
    void Cancel(const OperationKey& key, bool onlyThisKey);
    bool IsScheduled(const OperationKey& key) const;

    GameObject* owner_ = nullptr;
    std::size_t order_ = 0;  // slot in the engine's creation-ordered list
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyPending_ = false;
    bool tornDown_ = false;  // OnDestroyed ran; never live again
    std::uint8_t frameHooks_ = kAllFrameHooks;
    std::uint32_t hookPlaces_[3] = {};  // where it stands in the engine's list of each hook
};

template <class T>
constexpr std::uint8_t Component::FrameHooksOf() {
    using Empty = void (Component::*)();
    std::uint8_t hooks = 0;
    if constexpr (!requires { { &T::OnPhysicsStep } -> std::same_as<Empty>; })
        hooks |= kPhysicsStepHook;
    if constexpr (!requires { { &T::OnFrame } -> std::same_as<Empty>; }) hooks |= kFrameHook;
    if constexpr (!requires { { &T::OnAfterFrame } -> std::same_as<Empty>; })
        hooks |= kAfterFrameHook;
    return hooks;
}

}  // namespace vb

// The templates that look through the object need it whole.
#include "platform/GameObject.hpp"
