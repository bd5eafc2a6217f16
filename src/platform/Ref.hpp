#pragma once
// Objects and weak references.
//
// Every scene object and component derives from Object. Anything that keeps
// another object across frames keeps a Ref<T>: a weak handle that reads as
// empty once its target is destroyed (destruction itself is deferred to the
// end of the frame, so a Ref stays valid for the rest of the frame in which
// Destroy was called). Dereferencing an empty Ref throws MissingReference,
// which the engine reports and survives, instead of crashing.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace vb {

class Object;

// Shared between an object and the references to it; outlives the object.
struct LifeToken {
    Object* object = nullptr;
};

class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>(LifeToken{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->object = nullptr; }

    const std::shared_ptr<LifeToken>& Life() const { return life_; }

private:
    std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* target = nullptr) {
        target_ = target;
        life_ = target ? static_cast<const Object*>(target)->Life() : nullptr;
    }

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return life_ && life_->object ? target_ : nullptr; }
    // Where the target was and where its life is told, for a hint to the cache only: neither
    // may be read through, since the target may be gone.
    const void* TargetAddress() const { return target_; }
    const void* LifeAddress() const { return life_.get(); }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T& Checked() const {
        T* p = Get();
        if (!p) throw MissingReference("an empty reference was used");
        return *p;
    }

    std::shared_ptr<LifeToken> life_;
    T* target_ = nullptr;
};

}  // namespace vb
