#pragma once
// The physics world of an engine: one Box2D world, top-down (no gravity),
// stepped on the engine's fixed game-time step.
//
// One step, in order:
//   1. bodies and colliders that became live since the last step join the
//      world (bodies first, so colliders find them), transforms moved by
//      code reach their bodies (teleports), frozen axes and MovePosition
//      targets are applied;
//   2. Box2D steps;
//   3. the transforms of moving bodies take their bodies' placement;
//   4. triggers overlapping with neither body dynamic (which Box2D leaves
//      out) are tested by the layer itself;
//   5. contact and trigger callbacks are delivered (Collider2D.hpp).
// Sleeping is off: a body at rest must still notice a trigger that appears
// on top of it. Two solid colliders meet when their layers collide, unless
// both bodies are walked by navigation agents (Rigidbody2D::IsWalkedByCrowd).
//
// When a scene with a tile map is built, its wall cells become static wall
// objects (TileWallCollider2D) before the scene wakes.
//
// Drawing between steps: while a frame is drawn (DrawnPlacement), each
// dynamic or kinematic body that nothing but the steps moved since the last
// one stands, with its object and what hangs below it, between its places
// before and after that step, by the clock's fraction of the next step; a
// body moved by code since then is drawn where it stands. Everything is put
// back before the drawing ends, so the frames, the dump and replays only ever
// see the steps' places.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/physics/Physics2D.hpp"

class b2World;
class b2Fixture;
class b2Body;

namespace vb {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld final : public System {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void PhysicsStep(float step) override;
    void SceneBuilt(Scene& scene) override;

    // Makes the wall objects of the scene's tile map, dormant (they wake with
    // the scene). Returns them.
    std::vector<GameObject*> BuildTileWalls(Scene& scene);
    // Joins pending bodies and colliders and pushes moved transforms.
    void SyncTransforms();

    std::uint64_t StepCount() const { return stepCount_; }
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t ColliderCount() const;

    bool queriesStartInColliders = true;
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;
    int velocityIterations = 8;
    int positionIterations = 3;
    // While set, the seconds spent inside Box2D's own step are added here
    // (the crowd benchmarks tell the library's share of a frame from ours).
    double* box2dSeconds = nullptr;
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    // --- Drawing between steps ---
    // Where the object is drawn: placed through its own body, or the nearest body above it,
    // as DrawnPlacement places it; where it stands when no such body moves it.
    Vec2 DrawnPosition(const GameObject& object) const;
    // For the life of one, every body the steps alone moved stands where it is drawn.
    class DrawnPlacement {
      public:
        explicit DrawnPlacement(const PhysicsWorld& world);
        ~DrawnPlacement();
        DrawnPlacement(const DrawnPlacement&) = delete;
        DrawnPlacement& operator=(const DrawnPlacement&) = delete;

      private:
        struct Saved {
            Transform* transform;
            Vec2 localPosition;
            float localRotation;
        };
        Engine& engine_;
        std::vector<Saved> saved_;
        std::uint64_t edits_;  // the transform edits the placing made
    };

    // --- Queries (Physics2D calls these) ---
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask);
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                         std::uint32_t mask);
    std::vector<Collider2D*> OverlapCircle(Vec2 point, float radius, std::uint32_t mask,
                                           bool firstOnly);
    std::vector<Collider2D*> OverlapPoint(Vec2 point, std::uint32_t mask, bool firstOnly);
    std::vector<Collider2D*> OverlapBox(Vec2 center, Vec2 size, float angle, std::uint32_t mask,
                                        bool firstOnly);

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    class Listener;
    struct TriggerPair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        int box2dCount = 0;   // touching Box2D contacts between their shapes
        bool manual = false;  // found by the layer's own test (no dynamic body)
        bool reported = false;
        bool touched = false;
        std::uint32_t generation = 0;
    };
    struct ContactInfo {
        Vec2 normal{};  // from the first collider towards the second
        Vec2 points[2]{};
        int pointCount = 0;
        Vec2 velocityA{};
        Vec2 velocityB{};
    };
    struct Event {
        enum class Kind { Contact, Enter, Stay, Exit } kind;
        Collider2D* a;
        Collider2D* b;
        std::uint64_t key = 0;
        std::uint32_t generation = 0;
        ContactInfo contact;
    };

    // Called by the components.
    void RequestAttach(Rigidbody2D& body);
    void Detach(Rigidbody2D& body);
    void Forget(Rigidbody2D& body);
    void RequestAttach(Collider2D& collider);
    void Detach(Collider2D& collider);
    void Forget(Collider2D& collider);
    void BodyDestroyed(Rigidbody2D& body);
    void RebuildShapes(Collider2D& collider);
    void ApplyBodyType(Rigidbody2D& body);
    void ApplyMass(Rigidbody2D& body);
    void ApplyMaterial(Collider2D& collider);
    void Refilter(Rigidbody2D& body);

    void ProcessPending();
    void CreateBody(Rigidbody2D& body);
    Rigidbody2D* OwnerOf(const Collider2D& collider) const;
    void AttachCollider(Collider2D& collider, Rigidbody2D* body);
    void CreateFixtures(Collider2D& collider);
    void DestroyFixtures(Collider2D& collider);
    void RemovePairsOf(Collider2D& collider);
    static b2Body* BodyOf(const Collider2D& collider);

    void LoadMasks();
    void PushBody(Rigidbody2D& body);
    void PushCollider(Collider2D& collider);
    void PushTransforms();
    void PreStep(float step);
    void PostStep();
    struct Placement {
        Vec2 position;
        float rotation;
    };
    // Where a body is drawn, when the steps alone moved it; none otherwise.
    std::optional<Placement> Drawn(const Rigidbody2D& body) const;
    void AskAhead(std::size_t body) const;
    void TestKinematicTriggers();
    void CollectTriggerEvents();
    bool StillOverlapping(const TriggerPair& pair) const;
    bool CanOverlap(const Collider2D& a, const Collider2D& b) const;
    void Flush();
    void Deliver(std::size_t index);
    template <class F>
    void DeliverTo(std::size_t index, bool sideA, const char* hook, F&& call);

    void SyncForQuery();
    bool PassesQuery(const Collider2D& collider, std::uint32_t mask) const;
    std::vector<Collider2D*> CollidersAt(Vec2 point, std::uint32_t mask);
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                         std::uint32_t mask, bool closestOnly);

    static std::uint64_t Key(const Collider2D& a, const Collider2D& b);
    TriggerPair& PairFor(Collider2D& a, Collider2D& b);
    void Touch(std::uint64_t key, TriggerPair& pair);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::uint64_t stepCount_ = 0;
    std::uint32_t masks_[32] = {};  // which layers each layer collides with
    bool masksLoaded_ = false;
    // Engine::PlaceEdits() when PushTransforms last brought every body and collider up to date.
    bool pushed_ = false;
    std::uint64_t pushedEdits_ = 0;

    std::vector<Rigidbody2D*> bodies_;  // in the world
    std::vector<Rigidbody2D*> kinematicBodies_;
    std::vector<Collider2D*> staticColliders_;  // in the world without a Rigidbody2D
    std::vector<Rigidbody2D*> pendingBodies_;
    std::vector<Collider2D*> pendingColliders_;

    std::map<std::uint64_t, TriggerPair> triggerPairs_;
    std::vector<std::uint64_t> touchedPairs_;
    std::vector<std::uint64_t> manualPairs_;  // sorted
    struct SolidPair {
        int count = 0;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
    };
    std::unordered_map<std::uint64_t, SolidPair> solidPairs_;  // pairs of multi-shape colliders
    std::uint32_t pairGeneration_ = 0;

    std::vector<Event> events_;
    std::size_t nextEvent_ = 0;
    bool dispatching_ = false;
    int hold_ = 0;  // callbacks wait while the world is mid-change
    bool stepping_ = false;
};

}  // namespace vb
