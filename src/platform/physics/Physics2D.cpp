/*
 * Forwards static queries and settings to the PhysicsWorld of the current engine. The world is
 * looked up on every call, so nothing is cached here and a call needs a current engine.
 * Single-result overlap queries pass true for firstOnly and take the front of the list, or nullptr
 * when it is empty; the All forms pass false and return the list as it is.
 */
#include "platform/physics/Physics2D.hpp"

#include "platform/Engine.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace vb {
namespace {
PhysicsWorld& World() { return Engine::Current().GetSystem<PhysicsWorld>(); }
Collider2D* First(const std::vector<Collider2D*>& list) { return list.empty() ? nullptr : list.front(); }
}  // namespace

// Asks the collider at the time of the call, so the result follows a later change of body and is
// nullptr once the Ref is empty.
Rigidbody2D* RaycastHit2D::rigidbody() const {
    Collider2D* c = collider.Get();
    return c ? c->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    Collider2D* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

// If the layer has number 2 the mask is ~4, all bits but bit 2; with no such layer nothing is left
// out.
std::uint32_t Physics2D::DefaultRaycastLayers() {
    const int ignored = Layers::NameToLayer("IgnoreRaycast");
    return ignored >= 0 && ignored < 32 ? ~(1u << ignored) : kAllLayers;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask) {
    return World().Raycast(origin, direction, distance, mask);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                std::uint32_t mask) {
    return World().RaycastAll(origin, direction, distance, mask);
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, std::uint32_t mask) {
    // The world sorts its results by serial, so the front is the collider made first.
    return First(World().OverlapCircle(point, radius, mask, true));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, std::uint32_t mask) {
    return World().OverlapCircle(point, radius, mask, false);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t mask) {
    return First(World().OverlapPoint(point, mask, true));
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, std::uint32_t mask) {
    return World().OverlapPoint(point, mask, false);
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, std::uint32_t mask) {
    return First(World().OverlapBox(center, size, angle, mask, true));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  std::uint32_t mask) {
    return World().OverlapBox(center, size, angle, mask, false);
}

bool Physics2D::QueriesStartInColliders() { return World().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool on) { World().queriesStartInColliders = on; }
bool Physics2D::QueriesHitTriggers() { return World().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { World().queriesHitTriggers = on; }
bool Physics2D::AutoSyncTransforms() { return World().autoSyncTransforms; }
void Physics2D::SetAutoSyncTransforms(bool on) { World().autoSyncTransforms = on; }
void Physics2D::SyncTransforms() { World().SyncTransforms(); }
Vec2 Physics2D::Gravity() { return World().Gravity(); }
void Physics2D::SetGravity(Vec2 gravity) { World().SetGravity(gravity); }

}  // namespace vb
