#pragma once
// Questions to the physics world: ray casts and overlap tests.
//
// Every query takes a layer mask; by default it is every layer but the one
// named "IgnoreRaycast". Triggers are hit by queries, as solid colliders are,
// unless SetQueriesHitTriggers(false). A ray that starts inside a collider
// reports that collider at distance 0 (point = the origin, normal = against
// the ray) unless SetQueriesStartInColliders(false), after which the ray
// ignores every collider that holds its origin. Both switches hold for the
// running engine until changed.
//
// Before answering, the world takes in what code changed since the last step
// (new colliders, moved transforms), so a query sees the scene as it is now;
// SetAutoSyncTransforms(false) makes queries see the world as the last step
// left it. Overlap results come in the order the colliders were made.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/LayerMask.hpp"

namespace vb {

class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0.0f;
    // distance over the ray's length (0 for a ray without an end).
    float fraction = 0.0f;

    explicit operator bool() const { return collider.Get() != nullptr; }
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
};

class Physics2D {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static std::uint32_t DefaultRaycastLayers();

    // The closest hit along the ray, or an empty hit.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                std::uint32_t layerMask = DefaultRaycastLayers());
    // Every collider along the ray, nearest first, one hit per collider.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = kInfinity,
                                                std::uint32_t layerMask = DefaultRaycastLayers());

    static Collider2D* OverlapCircle(Vec2 point, float radius,
                                     std::uint32_t layerMask = DefaultRaycastLayers());
    static std::vector<Collider2D*> OverlapCircleAll(
        Vec2 point, float radius, std::uint32_t layerMask = DefaultRaycastLayers());
    static Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = DefaultRaycastLayers());
    static std::vector<Collider2D*> OverlapPointAll(
        Vec2 point, std::uint32_t layerMask = DefaultRaycastLayers());
    // A box of `size` centred on `center`, turned by `angle` degrees.
    static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle,
                                  std::uint32_t layerMask = DefaultRaycastLayers());
    static std::vector<Collider2D*> OverlapBoxAll(
        Vec2 center, Vec2 size, float angle, std::uint32_t layerMask = DefaultRaycastLayers());

    static bool QueriesStartInColliders();
    static void SetQueriesStartInColliders(bool on);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    static bool AutoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);
    // Takes in moved transforms and new colliders now.
    static void SyncTransforms();

    static Vec2 Gravity();
    static void SetGravity(Vec2 gravity);
};

}  // namespace vb
