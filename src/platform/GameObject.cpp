/*
 * Works out where objects stand in the world and whether they are active, and finds them by path.
 * World places are not stored: each query climbs the parent chain and combines local values. The
 * active state is stored, so a change has to be pushed down the tree, parent before child.
 * Re-parenting touches both, and therefore relinks first, then restores the world place, then
 * refreshes the active state. Edits to places raise a counter that belongs to the engine and is
 * shared by its objects.
 */
#include "platform/GameObject.hpp"

#include <algorithm>

#include "platform/Engine.hpp"

namespace vb {

// --- Transform ---

Transform* Transform::Parent() const {
    GameObject* p = owner_.Parent();
    return p ? &p->transform() : nullptr;
}

// Scale comes first, then rotation, then the offset, before the parent repeats this. With scale 2,
// rotation 90 and position (5, 0), the local point (1, 0) becomes (2, 0), then (0, 2), then (5,
// 2).
Vec2 Transform::TransformPoint(Vec2 local) const {
    const Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    const Vec2 inParent = localPosition_ + scaled.Rotated(localRotation_);
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in the opposite order, outermost ancestor first. An axis with zero scale
// has no inverse and yields 0 instead of a division by zero.
Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    const Transform* parent = Parent();
    const Vec2 inParent = parent ? parent->InverseTransformPoint(world) : world;
    const Vec2 unrotated = (inParent - localPosition_).Rotated(-localRotation_);
    return {localScale_.x != 0 ? unrotated.x / localScale_.x : 0.0f,
            localScale_.y != 0 ? unrotated.y / localScale_.y : 0.0f};
}

Vec2 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec2 world) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
    NoteEdit();
}

float Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* parent = Parent();
    localRotation_ = parent ? worldDegrees - parent->Rotation() : worldDegrees;
    NoteEdit();
}

Vec2 Transform::LossyScale() const {
    const Transform* parent = Parent();
    if (!parent) return localScale_;
    const Vec2 p = parent->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y};
}

// --- GameObject ---

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : engine_(engine), placeEdits_(engine.placeEdits_), scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components first: their destructors may still look at the object.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// An unchanged result ends the descent, since children depend on this object only through its
// stored flag. The flag is set before SyncComponents, so code run from there already sees the new
// state.
void GameObject::RefreshActiveInHierarchy() {
    const bool now = !dormant_ && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    engine_.SyncComponents(*this);
    // Children in turn; a hook may have re-parented or switched one, so walk a copy.
    const std::vector<GameObject*> children = children_;
    // A child that a hook moved elsewhere is skipped here; its own SetParent has already refreshed
    // it.
    for (GameObject* child : children)
        if (child->parent_ == this) child->RefreshActiveInHierarchy();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Taken before relinking, because both values depend on the old parent chain.
    const Vec2 position = transform_.Position();
    const float rotation = transform_.Rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    // Counted here because a new parent can shift the world place even when no transform setter
    // runs.
    ++placeEdits_;
    if (parent_) {
        parent_->children_.push_back(this);
        if (parent_->scene_ != scene_) engine_.MoveToScene(*this, *parent_->scene_);
    }
    // Only position and rotation are kept; the local scale stays, so LossyScale may change.
    if (worldPositionStays) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
    }
    RefreshActiveInHierarchy();
}

GameObject* GameObject::Find(std::string_view path) {
    if (path.empty() || path == ".") return this;
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    // Siblings may share a name: when the rest of the path fails under one, the search goes on to
    // the next.
    for (GameObject* child : children_)
        if (child->name_ == head)
            if (GameObject* found = child->Find(rest)) return found;
    return nullptr;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    engine_.RegisterComponent(c);
    // A dormant object's components wait until it is woken.
    if (!dormant_) engine_.SyncComponents(*this);
    return c;
}

// --- Scene ---

Scene::~Scene() {
    while (!objects_.empty()) objects_.pop_back();
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->Parent()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::FindPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (const auto& o : objects_)
        if (!o->Parent() && o->Name() == head)
            if (GameObject* found = o->Find(rest)) return found;
    return nullptr;
}

}  // namespace vb
