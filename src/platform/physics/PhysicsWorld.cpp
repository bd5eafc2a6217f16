/*
 * Keeps a Box2D world in step with the scene's objects. Bodies and colliders queue to join and get
 * their Box2D bodies and fixtures at the next step or query. A step pushes the objects' places
 * into Box2D, steps it, writes moved bodies back, and turns the listener's notes into events.
 * Flush hands these to components once nothing is stepping or held, so a handler meets no
 * half-done change. Trigger overlaps live in triggerPairs_ under a key made of both serials.
 * Queries sync first, then search the same fixtures.
 */
#include "platform/physics/PhysicsWorld.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Layers.hpp"
#include "platform/Prefetch.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/physics/TileWallCollider2D.hpp"

namespace vb {
namespace {

constexpr float kFarAway = 1.0e5f;  // the length of a ray without an end

b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

// CreateFixtures stores the collider's address in the fixture's user data. The pointer holds
// because a collider's fixtures are destroyed, through Forget, before the collider itself goes.
Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Exact for objects without a parent; a parent's transform may round.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-6f * (1.0f + std::fabs(b)); }
// Both axes must agree. The tolerance grows with the second value: 0.000001 at 0 and 0.0001 at 99,
// so rounding through a parent is not taken for a move.
bool Near(Vec2 a, Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// An object without a parent is placed by its local values; skip the walk up.
Vec2 WorldPosition(const GameObject& o) {
    return o.Parent() ? o.transform().Position() : o.transform().LocalPosition();
}
float WorldRotation(const GameObject& o) {
    return o.Parent() ? o.transform().Rotation() : o.transform().LocalRotation();
}

// A layer outside 0 to 31 counts as 0, because the result indexes masks_ and serves as a shift
// count.
int LayerOf(const GameObject& o) {
    const int layer = o.Layer();
    return layer >= 0 && layer < 32 ? layer : 0;
}

// A fixture's filter holds what the contact filter needs, so that it reads nothing outside
// the fixture: the collider's layer in categoryBits, and kWalkedGroup in groupIndex on the
// solid shapes of a body that the crowd walks. The crowd keeps its agents apart, so the
// solver need not do it again.
constexpr std::int16_t kWalkedGroup = -1;

// categoryBits holds the layer number itself, not a bit for it: layer 5 is stored as 5. Box2D's
// default filter rule would misread that, so the Listener has to stay installed as the contact
// filter. A trigger on a walked body keeps group 0 and so still meets other walked bodies.
b2Filter FilterOf(const Collider2D& c, int layer, const Rigidbody2D* body) {
    b2Filter filter;
    filter.categoryBits = static_cast<std::uint16_t>(layer);
    filter.groupIndex = body && body->IsWalkedByCrowd() && !c.IsTrigger() ? kWalkedGroup : 0;
    return filter;
}

bool Live(const Component& c) { return c.IsActiveAndEnabled() && c.gameObject().ActiveInHierarchy(); }

// Welds points closer than Box2D does and checks that a convex polygon
// with some area is left, so that b2PolygonShape::Set never meets a
// degenerate one.
bool UsablePolygon(const b2Vec2* points, int count) {
    // The upper bound is checked before anything is copied, as the array below holds no more than
    // b2_maxPolygonVertices points.
    if (count < 3 || count > b2_maxPolygonVertices) return false;
    b2Vec2 unique[b2_maxPolygonVertices];
    int n = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < count; ++i) {
        bool far = true;
        // Each point is compared by squared distance with the ones kept so far, so of a cluster of
        // near-equal points the first one stays.
        for (int j = 0; j < n && far; ++j) far = b2DistanceSquared(points[i], unique[j]) >= weld * weld;
        if (far) unique[n++] = points[i];
    }
    if (n < 3) return false;
    float area = 0.0f;
    float best = 0.0f;
    // The cross product is twice the area of the triangle made with the first point. (0,0), (1,0),
    // (2,0) give 0 and are refused as a line; (0,0), (1,0), (0,1) give 1 and pass.
    for (int i = 1; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            area = std::fabs(b2Cross(unique[i] - unique[0], unique[j] - unique[0]));
            best = std::max(best, area);
        }
    return best > 1e-5f;
}

}  // namespace

// --- Box2D's callbacks: they only take notes; nothing of the game runs here ---

class PhysicsWorld::Listener final : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsWorld& world) : w_(world) {}

    // Reads only the fixtures' filters (see FilterOf): Box2D asks for every new pair of
    // overlapping boxes, thousands a step in a crowd.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const b2Filter& a = fa->GetFilterData();
        const b2Filter& b = fb->GetFilterData();
        if (a.groupIndex == kWalkedGroup && b.groupIndex == kWalkedGroup) return false;
        // Row a of masks_ has one bit for each layer that a may meet: if masks_[3] is binary 100,
        // layer 3 meets layer 2 and nothing else.
        return (w_.masks_[a.categoryBits] >> b.categoryBits) & 1u;
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (a->detaching_ || b->detaching_) return;
        if (fa->IsSensor() || fb->IsSensor()) {
            // The count is of fixture contacts, not colliders: a trigger of two shapes that both
            // overlap a wall's one shape makes 2, and Box2D's part of the overlap lasts until both
            // have ended. Nothing is reported here; Touch puts the pair on the list that
            // CollectTriggerEvents goes through.
            TriggerPair& pair = w_.PairFor(*a, *b);
            ++pair.box2dCount;
            w_.Touch(Key(*a, *b), pair);
            return;
        }
        // Two colliders of one shape each can have only one contact between them, so they need no
        // entry in the map. EndContact makes the same test, which keeps the counts matched.
        if (a->fixtures_.size() > 1 || b->fixtures_.size() > 1) {
            // One contact per pair of colliders, however many shapes touch.
            SolidPair& pair = w_.solidPairs_[Key(*a, *b)];
            // A capsule that lands with all three of its shapes on a floor brings the count to 3,
            // but only the first of them goes on to make an event.
            if (pair.count++ > 0) return;
            pair.a = a;
            pair.b = b;
            ++a->pairCount_;
            ++b->pairCount_;
        }
        // Key and generation stay 0, since a contact is tied to no trigger pair. It is delivered
        // even if the two have parted meanwhile, as long as both colliders still exist.
        Event e{Event::Kind::Contact, a, b, 0, 0, {}};
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        ContactInfo& info = e.contact;
        info.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        info.normal = V(manifold.normal);
        Vec2 middle{};
        for (int i = 0; i < info.pointCount; ++i) {
            info.points[i] = V(manifold.points[i]);
            middle += info.points[i];
        }
        // The mean of the contact points, or the middle between the two bodies when there are
        // none, is where both velocities are measured. They are taken now because solving this
        // contact will change them.
        middle = info.pointCount ? middle / static_cast<float>(info.pointCount)
                                 : (V(fa->GetBody()->GetPosition()) + V(fb->GetBody()->GetPosition())) * 0.5f;
        info.velocityA = V(fa->GetBody()->GetLinearVelocityFromWorldPoint(B(middle)));
        info.velocityB = V(fb->GetBody()->GetLinearVelocityFromWorldPoint(B(middle)));
        w_.events_.push_back(e);
    }

    void EndContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        // Destroying a fixture ends its contacts and so calls this. For a collider on its way out,
        // RemovePairsOf settles the pairs and counts, and counting here too would take them down
        // twice.
        if (a->detaching_ || b->detaching_) return;
        const std::uint64_t key = Key(*a, *b);
        if (fa->IsSensor() || fb->IsSensor()) {
            auto it = w_.triggerPairs_.find(key);
            if (it == w_.triggerPairs_.end()) return;
            // Only the count changes here. Another contact of the same pair may begin before the
            // step is over, so whether this is an exit is left to CollectTriggerEvents.
            --it->second.box2dCount;
            w_.Touch(key, it->second);
            return;
        }
        if (a->fixtures_.size() > 1 || b->fixtures_.size() > 1) {
            auto it = w_.solidPairs_.find(key);
            // The entry goes when the last touching shape lets go; the next touch then starts
            // again from 0 and makes a new event.
            if (it == w_.solidPairs_.end() || --it->second.count > 0) return;
            w_.solidPairs_.erase(it);
            --a->pairCount_;
            --b->pairCount_;
        }
    }

private:
    PhysicsWorld& w_;
};

VB_SYSTEM(PhysicsWorld, 100);

// The world starts without gravity; SetGravity gives it some. With sleeping off, a body at rest
// goes on having its contacts updated. Until LoadMasks runs, at the first step or query, each
// layer may meet each other one.
PhysicsWorld::PhysicsWorld(Engine& engine)
    : System(engine),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    world_->SetAllowSleeping(false);
    std::fill(std::begin(masks_), std::end(masks_), 0xFFFFFFFFu);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world goes; any left forget it.
    auto forget = [](Collider2D* c) {
        // The fixtures and bodies belong to the b2World and go with it, so only the components'
        // pointers are cleared. With world_ null, a collider destroyed later does not call back
        // into this world.
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->attachedBody_ = nullptr;
        c->simulated_ = false;
        c->world_ = nullptr;
    };
    for (Rigidbody2D* rb : bodies_) {
        for (Collider2D* c : rb->colliders_) forget(c);
        rb->colliders_.clear();
        rb->body_ = nullptr;
        rb->world_ = nullptr;
    }
    for (Collider2D* c : staticColliders_) forget(c);
    // Those still waiting are in none of the lists above, but RequestAttach has already given them
    // their world_, so they have to be let go as well.
    for (Rigidbody2D* rb : pendingBodies_) rb->world_ = nullptr;
    for (Collider2D* c : pendingColliders_) c->world_ = nullptr;
}

// Colliders are held in two places: static ones in one list, the others with their body. Those
// still waiting to join are not counted.
std::size_t PhysicsWorld::ColliderCount() const {
    std::size_t count = staticColliders_.size();
    for (const Rigidbody2D* rb : bodies_) count += rb->colliders_.size();
    return count;
}

Vec2 PhysicsWorld::Gravity() const { return V(world_->GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 gravity) { world_->SetGravity(B(gravity)); }

// --- The step ---

void PhysicsWorld::PhysicsStep(float step) {
    if (!masksLoaded_) LoadMasks();
    // The order counts. Newcomers join first so that this step includes them, and then PreStep
    // pushes what code has moved and sets the velocities that Step will use.
    ProcessPending();
    PreStep(step);
    // While this is set, Flush returns at once, so no handler can run inside Box2D's step, where
    // the world may not be changed.
    stepping_ = true;
    if (box2dSeconds) {
        const auto start = std::chrono::steady_clock::now();
        world_->Step(step, velocityIterations, positionIterations);
        *box2dSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } else {
        world_->Step(step, velocityIterations, positionIterations);
    }
    stepping_ = false;
    ++stepCount_;
    // Transforms are written back before any handler runs, so handlers see the places after the
    // step. TestKinematicTriggers must mark its pairs before CollectTriggerEvents decides which
    // overlaps began and which ended.
    PostStep();
    TestKinematicTriggers();
    CollectTriggerEvents();
    Flush();
}

// The pair tests read a single row, masks_[a] for b or masks_[b] for a, depending on which side
// comes first, so the layer table has to say the same both ways.
void PhysicsWorld::LoadMasks() {
    masksLoaded_ = true;
    for (int a = 0; a < 32; ++a) {
        masks_[a] = 0;
        for (int b = 0; b < 32; ++b)
            if (Layers::Collide(a, b)) masks_[a] |= 1u << b;
    }
}

void PhysicsWorld::PushBody(Rigidbody2D& rb) {
    const GameObject& o = rb.gameObject();
    const Vec2 p = WorldPosition(o);
    const float r = WorldRotation(o);
    if (Near(p, rb.syncedPosition_) && Near(r, rb.syncedRotation_)) return;
    // Moved by code since the last step: a teleport.
    rb.body_->SetTransform(B(p), r * kDeg2Rad);
    // The synced place is where the object and its Box2D body last agreed. Updating it here keeps
    // the same move from being pushed again.
    rb.syncedPosition_ = p;
    rb.syncedRotation_ = r;
    // PostStep puts a frozen axis back to this position, so a teleport has to move it too, or the
    // body would jump back to its old place.
    rb.frozenPosition_ = p;
}

// A collider's layer, scale and place on its body may have changed by code.
void PhysicsWorld::PushCollider(Collider2D& c) {
    const GameObject& o = c.gameObject();
    // The layer is copied into each fixture's filter, so a new layer on the object has no effect
    // in Box2D until it is written there.
    if (LayerOf(o) != c.syncedLayer_) {
        c.syncedLayer_ = LayerOf(o);
        const b2Filter filter = FilterOf(c, c.syncedLayer_, c.attachedBody_);
        for (b2Fixture* f : c.fixtures_) f->SetFilterData(filter);
    }
    // Only a static collider has a body of its own to move. One that belongs to a Rigidbody2D is
    // carried along by PushBody.
    if (c.ownBody_) {
        const Vec2 p = WorldPosition(o);
        const float r = WorldRotation(o);
        if (!Near(p, c.syncedPosition_) || !Near(r, c.syncedRotation_)) {
            c.ownBody_->SetTransform(B(p), r * kDeg2Rad);
            c.syncedPosition_ = p;
            c.syncedRotation_ = r;
        }
    }
    const Transform& t = o.transform();
    // Box2D has no scale: it is worked into the fixtures' points, so another scale means new
    // fixtures. A child collider's place and turn relative to its parent are worked in likewise,
    // hence the second test.
    bool reshape = !Near(o.Parent() ? t.LossyScale() : t.LocalScale(), c.syncedScale_);
    if (c.attachedBody_ && &c.attachedBody_->gameObject() != &o)
        reshape = reshape || !Near(t.LocalPosition(), c.syncedLocalPosition_) ||
                  !Near(t.LocalRotation(), c.syncedLocalRotation_);
    if (reshape) RebuildShapes(c);
}

// Queries come many to a frame (every cop looks for the player in reach); when no object
// has moved, turned, scaled, changed layer or parent since the last push, there is nothing
// to push.
void PhysicsWorld::PushTransforms() {
    if (pushed_ && pushedEdits_ == engine_.PlaceEdits()) return;
    for (Rigidbody2D* rb : bodies_) {
        PushBody(*rb);
        for (Collider2D* c : rb->colliders_) PushCollider(*c);
    }
    for (Collider2D* c : staticColliders_) PushCollider(*c);
    pushed_ = true;
    pushedEdits_ = engine_.PlaceEdits();
}

// Both sides of the step read every body, its object's place and Box2D's body; in a crowd
// of a thousand, each of them is cold. The body eight turns ahead is asked for, and for the
// one four turns ahead, come in by now, what it points at.
[[gnu::always_inline]] inline void PhysicsWorld::AskAhead(std::size_t i) const {
    // At turn 4, body 12 is asked for, and body 8, asked for at turn 0, is read for its pointers.
    // Near the end of the list the first test fails while the second still holds, so the last
    // bodies get their pointers fetched too.
    constexpr std::size_t kLead = 4;
    if (i + 2 * kLead < bodies_.size()) Prefetch<4>(bodies_[i + 2 * kLead]);
    if (i + kLead >= bodies_.size()) return;
    const Rigidbody2D& next = *bodies_[i + kLead];
    Prefetch(&next.gameObject());
    Prefetch<2>(next.body_);
}

void PhysicsWorld::PreStep(float step) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        AskAhead(i);
        Rigidbody2D* rb = bodies_[i];
        PushBody(*rb);
        // Drawn blends from this place to the one PostStep records. It is taken after PushBody, so
        // a teleport by code is not drawn as a glide from the old place.
        rb->stepFromPosition_ = rb->syncedPosition_;
        rb->stepFromRotation_ = rb->syncedRotation_;
        for (Collider2D* c : rb->colliders_) PushCollider(*c);
        b2Body* b = rb->body_;
        // A move asked of a static body is dropped, not kept until the body changes its type.
        if (rb->bodyType_ == RigidbodyType2D::Static) {
            rb->hasMoveTarget_ = false;
            continue;
        }
        if (rb->hasPendingForces_) {
            rb->hasPendingForces_ = false;
            // What gathered since the last step is applied once and then cleared. A kinematic body
            // takes no forces, so its share is thrown away and cannot burst out later if it turns
            // dynamic.
            if (rb->bodyType_ == RigidbodyType2D::Dynamic) {
                // Box2D spreads a force over the step and takes an impulse at once: with mass 2
                // and a step of 0.02, a force of 10 adds 0.1 to the velocity and an impulse of 10
                // adds 5.
                b->ApplyForceToCenter(B(rb->pendingForce_), true);
                b->ApplyLinearImpulseToCenter(B(rb->pendingImpulse_), true);
                b->ApplyTorque(rb->pendingTorque_, true);
                b->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
            }
            rb->pendingForce_ = rb->pendingImpulse_ = {};
            rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0.0f;
        }
        if (rb->hasMoveTarget_) {
            // Kept so that PostStep can give it back; the velocity set next is meant for this one
            // step.
            rb->velocityBeforeMove_ = V(b->GetLinearVelocity());
            // The velocity that covers the way in one step: from x = 1 to x = 1.5 in 0.02 seconds
            // it is 25. The body travels there through the solver, so a dynamic one can be held up
            // by a wall.
            b->SetLinearVelocity(B((rb->moveTarget_ - rb->syncedPosition_) / step));
        }
        // Impulses and moves have set the velocity by now, so their part along a frozen axis is
        // wiped here. What forces and contacts still shift during the step is put back in
        // PostStep.
        if (Has(rb->constraints_, RigidbodyConstraints2D::FreezePosition)) {
            b2Vec2 v = b->GetLinearVelocity();
            if (Has(rb->constraints_, RigidbodyConstraints2D::FreezePositionX)) v.x = 0.0f;
            if (Has(rb->constraints_, RigidbodyConstraints2D::FreezePositionY)) v.y = 0.0f;
            b->SetLinearVelocity(v);
        }
    }
    for (Collider2D* c : staticColliders_) PushCollider(*c);
}

void PhysicsWorld::PostStep() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        AskAhead(i);
        Rigidbody2D* rb = bodies_[i];
        if (rb->bodyType_ == RigidbodyType2D::Static) continue;
        b2Body* b = rb->body_;
        b2Vec2 pos = b->GetPosition();
        const float angle = b->GetAngle();
        if (Has(rb->constraints_, RigidbodyConstraints2D::FreezePosition)) {
            const b2Vec2 before = pos;
            if (Has(rb->constraints_, RigidbodyConstraints2D::FreezePositionX))
                pos.x = rb->frozenPosition_.x;
            if (Has(rb->constraints_, RigidbodyConstraints2D::FreezePositionY))
                pos.y = rb->frozenPosition_.y;
            // The body is placed again only when a frozen axis really drifted, which spares the
            // others the cost of SetTransform.
            if (pos.x != before.x || pos.y != before.y) b->SetTransform(pos, angle);
        }
        const Vec2 p = V(pos);
        const float degrees = angle * kRad2Deg;
        Transform& t = rb->transform();
        const bool root = rb->gameObject().Parent() == nullptr;
        // The comparison is exact, so even the smallest drift reaches the object and the synced
        // place stays equal to Box2D's. A body that stood still costs no transform write.
        if (p != rb->syncedPosition_) {
            // An object without a parent takes Box2D's world values as its local ones; below a
            // parent they have to be converted, which the world setters do.
            root ? t.SetLocalPosition(p) : t.SetPosition(p);
            rb->syncedPosition_ = p;
        }
        if (degrees != rb->syncedRotation_) {
            root ? t.SetLocalRotation(degrees) : t.SetRotation(degrees);
            rb->syncedRotation_ = degrees;
        }
        if (rb->hasMoveTarget_) {
            rb->hasMoveTarget_ = false;
            // Without this, a body moved to a target would glide on at the speed of the move.
            b->SetLinearVelocity(B(rb->velocityBeforeMove_));
        }
    }
}

// --- Drawing between steps ---

std::optional<PhysicsWorld::Placement> PhysicsWorld::Drawn(const Rigidbody2D& rb) const {
    if (!rb.body_ || rb.bodyType_ == RigidbodyType2D::Static) return std::nullopt;
    // A body that the last step did not move has nothing to blend, and its object already stands
    // where it is to be drawn.
    if (rb.stepFromPosition_ == rb.syncedPosition_ && rb.stepFromRotation_ == rb.syncedRotation_)
        return std::nullopt;
    const GameObject& o = rb.gameObject();
    if (!Near(WorldPosition(o), rb.syncedPosition_) || !Near(WorldRotation(o), rb.syncedRotation_))
        return std::nullopt;  // moved by code since the step: drawn where it stands
    const float f = static_cast<float>(engine_.clock().StepFraction());
    // With StepFraction at 0.25 and a step from x = 2 to x = 4, the body is drawn at 2.5. Both
    // angles come from one step of Box2D, which does not wrap at a full turn, so the plain blend
    // does not go the long way round.
    return Placement{rb.stepFromPosition_ + (rb.syncedPosition_ - rb.stepFromPosition_) * f,
                     rb.stepFromRotation_ + (rb.syncedRotation_ - rb.stepFromRotation_) * f};
}

Vec2 PhysicsWorld::DrawnPosition(const GameObject& object) const {
    const Vec2 at = object.transform().Position();
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const Rigidbody2D* rb = o->GetComponent<Rigidbody2D>();
        // The nearest body of this world on the object or above it decides; one that has not asked
        // to join, or belongs to another world, is passed over.
        if (!rb || rb->world_ != this) continue;
        const std::optional<Placement> drawn = Drawn(*rb);
        if (!drawn) return at;
        // Whatever hangs below the body turns and moves with it.
        const Vec2 from = WorldPosition(*o);
        // With the body standing at (4, 0) but drawn at (3, 0), unturned, something at (4, 1) has
        // the offset (0, 1) and is drawn at (3, 1). A difference in turn swings that offset around
        // the body.
        return drawn->position + (at - from).Rotated(drawn->rotation - WorldRotation(*o));
    }
    return at;
}

// While this object lives, moving bodies' objects stand at their drawn places; the destructor puts
// them back. No step or push may come in between, as it would take the drawn places for teleports
// by code.
PhysicsWorld::DrawnPlacement::DrawnPlacement(const PhysicsWorld& world)
    : engine_(world.engine_), edits_(0) {
    struct Move {
        Transform* transform;
        int depth;
        Placement to;
    };
    // All drawn places are worked out before any object is moved. Drawn compares an object with
    // its synced place, and a parent already shifted would make its child look as if code had
    // moved it.
    std::vector<Move> moves;
    bool nested = false;
    for (const Rigidbody2D* rb : world.bodies_) {
        if (const std::optional<Placement> drawn = world.Drawn(*rb)) {
            int depth = 0;
            // Depth is the number of parents above the object, 0 for a root. If no body lies
            // deeper than that, the order does not matter and the sort is skipped.
            for (const GameObject* p = rb->gameObject().Parent(); p; p = p->Parent()) ++depth;
            nested = nested || depth > 0;
            moves.push_back({&rb->transform(), depth, *drawn});
        }
    }
    // A body under another moving one is placed after it, in the world.
    if (nested)
        std::stable_sort(moves.begin(), moves.end(),
                         [](const Move& a, const Move& b) { return a.depth < b.depth; });
    saved_.reserve(moves.size());
    const std::uint64_t before = engine_.PlaceEdits();
    for (const Move& m : moves) {
        Transform& t = *m.transform;
        // The local values are saved because moving a parent leaves them as they are, so putting
        // them back restores the exact numbers with no rounding through the world.
        saved_.push_back({&t, t.LocalPosition(), t.LocalRotation()});
        if (m.depth == 0) {
            t.SetLocalPosition(m.to.position);
            t.SetLocalRotation(m.to.rotation);
        } else {
            t.SetPosition(m.to.position);
            t.SetRotation(m.to.rotation);
        }
    }
    edits_ = engine_.PlaceEdits() - before;
}

PhysicsWorld::DrawnPlacement::~DrawnPlacement() {
    // Say the count was 100 and placing raised it to 106, so edits_ is 6, and drawing then changed
    // one thing more: 107. The undoing raises it again, but 107 - 6 = 101 is put back, and only
    // the one real change shows.
    const std::uint64_t before = engine_.PlaceEdits();
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        it->transform->SetLocalPosition(it->localPosition);
        it->transform->SetLocalRotation(it->localRotation);
    }
    // The count as it stood before the undoing, less the placing's own edits: our changes,
    // undone, are not counted; anything else the drawing changed still is.
    engine_.RestorePlaceEdits(before - edits_);
}

// Box2D makes no contacts between two bodies that are not dynamic, but a
// kinematic body (a dead enemy, a bomb gliding over a low wall) still
// enters and leaves static and kinematic trigger areas.
void PhysicsWorld::TestKinematicTriggers() {
    // With no kinematic body left, the pairs marked in the last step still have to be gone through
    // once, so that they can end.
    if (kinematicBodies_.empty() && manualPairs_.empty()) return;
    struct Query final : b2QueryCallback {
        PhysicsWorld* w;
        b2Fixture* fixture;
        std::vector<std::uint64_t>* found;
        bool ReportFixture(b2Fixture* other) override {
            b2Body* mine = fixture->GetBody();
            b2Body* theirs = other->GetBody();
            // Shapes of the same body do not meet, and contacts with dynamic bodies are made by
            // Box2D itself and counted in box2dCount.
            if (theirs == mine || theirs->GetType() == b2_dynamicBody) return true;
            if (!fixture->IsSensor() && !other->IsSensor()) return true;
            Collider2D* a = ColliderOf(fixture);
            Collider2D* b = ColliderOf(other);
            // A plain box query does not ask the contact filter, so the layers have to be checked
            // here.
            if (!((w->masks_[a->syncedLayer_] >> b->syncedLayer_) & 1u)) return true;
            if (b2TestOverlap(fixture->GetShape(), 0, other->GetShape(), 0, mine->GetTransform(),
                              theirs->GetTransform())) {
                // The entry is made now, which is why the lookup with at() further down cannot
                // fail.
                w->PairFor(*a, *b);
                found->push_back(Key(*a, *b));
            }
            return true;
        }
    };
    std::vector<std::uint64_t> found;
    Query query;
    query.w = this;
    query.found = &found;
    for (Rigidbody2D* rb : kinematicBodies_)
        for (Collider2D* c : rb->colliders_)
            for (b2Fixture* f : c->fixtures_) {
                query.fixture = f;
                world_->QueryAABB(&query, f->GetAABB(0));
            }
    // Two kinematic bodies find each other from both sides, and colliders of several shapes are
    // found once per shape, so the same key may come up often. Sorting also serves the binary
    // search below.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // If the last step had pairs A and B and this one finds B and C, A loses its mark, C gets one,
    // and both are touched. B stays as it is and is not looked at again.
    for (std::uint64_t key : manualPairs_) {
        if (std::binary_search(found.begin(), found.end(), key)) continue;
        auto it = triggerPairs_.find(key);
        // The pair is gone if one of its colliders has left the world since the last step.
        if (it == triggerPairs_.end()) continue;
        it->second.manual = false;
        Touch(key, it->second);
    }
    for (std::uint64_t key : found) {
        TriggerPair& pair = triggerPairs_.at(key);
        if (!pair.manual) {
            pair.manual = true;
            Touch(key, pair);
        }
    }
    manualPairs_ = std::move(found);
}

void PhysicsWorld::CollectTriggerEvents() {
    std::vector<Event> exits;
    std::vector<Event> enters;
    // The list is taken out first because Touch, called in the loop, adds pairs that are to be
    // looked at in the next step.
    std::vector<std::uint64_t> touched = std::move(touchedPairs_);
    touchedPairs_.clear();
    for (std::uint64_t key : touched) {
        auto it = triggerPairs_.find(key);
        if (it == triggerPairs_.end()) continue;
        TriggerPair& pair = it->second;
        // This has to be cleared before Touch is called below, which would otherwise find the flag
        // set and not queue the pair.
        pair.touched = false;
        // An overlap may be known from Box2D's contacts, from the kinematic test, or from both. It
        // ends when neither vouches for it, so passing from one to the other, as when a body turns
        // kinematic, makes no exit.
        bool overlapping = pair.box2dCount > 0 || pair.manual;
        if (!overlapping && pair.reported && StillOverlapping(pair)) {
            // Box2D dropped the contact (a change of body type, new shapes) but
            // the two still overlap: no exit, and look again next step.
            overlapping = true;
            Touch(key, pair);
        }
        if (overlapping) {
            // The pair is not marked as reported yet; Deliver does that. The generation goes along
            // so that Deliver can tell whether the pair is still the same one.
            if (!pair.reported) enters.push_back({Event::Kind::Enter, pair.a, pair.b, key, pair.generation, {}});
            continue;
        }
        // A pair that came and went before its enter was delivered is removed without any event,
        // so an exit does not come without an enter before it.
        if (pair.reported) exits.push_back({Event::Kind::Exit, pair.a, pair.b, key, 0, {}});
        --pair.a->pairCount_;
        --pair.b->pairCount_;
        triggerPairs_.erase(it);
    }
    // The step's contacts are in events_ already, so appending exits, then enters, then stays
    // gives the order handlers are promised.
    events_.insert(events_.end(), exits.begin(), exits.end());
    events_.insert(events_.end(), enters.begin(), enters.end());
    // An enter found in this step has not been delivered yet, so its pair is still unreported and
    // gets its first stay in the next step.
    for (auto& [key, pair] : triggerPairs_)
        if (pair.reported)
            events_.push_back({Event::Kind::Stay, pair.a, pair.b, key, pair.generation, {}});
}

b2Body* PhysicsWorld::BodyOf(const Collider2D& c) {
    return c.attachedBody_ ? c.attachedBody_->body_ : c.ownBody_;
}

// Judged by how things are now, not when the pair was made: the trigger flag, layer, body type or
// owner may have changed since, and any of these can end an overlap even where the shapes still
// meet.
bool PhysicsWorld::CanOverlap(const Collider2D& a, const Collider2D& b) const {
    if (!a.simulated_ || !b.simulated_) return false;
    if (!a.isTrigger_ && !b.isTrigger_) return false;
    const b2Body* ba = BodyOf(a);
    const b2Body* bb = BodyOf(b);
    if (ba == bb) return false;
    if (ba->GetType() == b2_staticBody && bb->GetType() == b2_staticBody) return false;
    return (masks_[a.syncedLayer_] >> b.syncedLayer_) & 1u;
}

bool PhysicsWorld::StillOverlapping(const TriggerPair& pair) const {
    // This comes first because it also makes sure that both colliders are in the world; outside it
    // BodyOf gives null.
    if (!CanOverlap(*pair.a, *pair.b)) return false;
    const b2Transform& xa = BodyOf(*pair.a)->GetTransform();
    const b2Transform& xb = BodyOf(*pair.b)->GetTransform();
    for (const b2Fixture* fa : pair.a->fixtures_)
        for (const b2Fixture* fb : pair.b->fixtures_)
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, xa, xb)) return true;
    return false;
}

// --- Delivering the callbacks ---

void PhysicsWorld::Flush() {
    // A handler that takes something out of the world gets here again through Detach. The call
    // returns at once, and the loop already running picks up the new events, since it reads the
    // size afresh each time.
    if (dispatching_ || hold_ > 0 || stepping_) return;
    dispatching_ = true;
    while (nextEvent_ < events_.size()) Deliver(nextEvent_++);
    // The list is emptied only at the end, so an index into it stays good during the whole
    // delivery.
    events_.clear();
    nextEvent_ = 0;
    dispatching_ = false;
}

// Calls one hook on the components of one side. It works by index and looks everything up again
// each round, because a handler may add events, add components or destroy either object.
template <class F>
void PhysicsWorld::DeliverTo(std::size_t index, bool sideA, const char* hook, F&& call) {
    Collider2D* self = sideA ? events_[index].a : events_[index].b;
    if (!self) return;
    GameObject* own = &self->gameObject();
    GameObject* bodyObject = self->attachedBody_ ? &self->attachedBody_->gameObject() : nullptr;
    // The collider's own object is told first, then its body's. When they are the same object the
    // second entry is null, so no component hears of an event twice. A Ref turns null once its
    // object is destroyed.
    const Ref<GameObject> targets[2] = {own, bodyObject != own ? bodyObject : nullptr};
    for (const Ref<GameObject>& target : targets) {
        for (std::size_t i = 0;; ++i) {
            // A handler may have destroyed either side or added components.
            GameObject* o = target.Get();
            if (!o || i >= o->Components().size()) break;
            // events_ may have moved in memory since the last call, and Forget may have cleared a
            // side, so the event is read anew. Once a side is gone, the remaining components are
            // not called.
            const Event& e = events_[index];
            Collider2D* mine = sideA ? e.a : e.b;
            Collider2D* other = sideA ? e.b : e.a;
            if (!mine || !other) return;
            Component& c = *o->Components()[i];
            if (!c.IsActiveAndEnabled() || !o->ActiveInHierarchy()) continue;
            // An exception is reported under the hook's name and goes no further, so the other
            // components still get their call.
            try {
                call(c, *mine, *other);
            } catch (const std::exception& ex) {
                engine_.ReportError(hook, ex);
            }
        }
    }
}

void PhysicsWorld::Deliver(std::size_t index) {
    // This is a copy: the contact calls hold a reference to its details, while a handler may make
    // events_ grow and move.
    const Event e = events_[index];
    if (!e.a || !e.b) return;
    switch (e.kind) {
        case Event::Kind::Contact: {
            const ContactInfo& info = e.contact;
            const Vec2 point = info.pointCount == 2 ? (info.points[0] + info.points[1]) * 0.5f
                                                    : info.points[0];
            auto contact = [&](bool sideA) {
                return [&info, point, sideA](Component& c, Collider2D& mine, Collider2D& other) {
                    Collision2D collision;
                    collision.collider = &other;
                    collision.ownCollider = &mine;
                    collision.gameObject = &other.gameObject();
                    collision.rigidbody = other.AttachedRigidbody();
                    collision.point = point;
                    // Box2D's normal points from A to B. Side A is to see it coming from the other
                    // collider, so it gets the reverse. Velocities are turned the same way: if A
                    // rests and B moves at (-3, 0), A is told (-3, 0) and B is told (3, 0).
                    collision.normal = sideA ? -info.normal : info.normal;
                    collision.relativeVelocity = sideA ? info.velocityB - info.velocityA
                                                       : info.velocityA - info.velocityB;
                    collision.contactCount = info.pointCount;
                    collision.contacts[0] = info.points[0];
                    collision.contacts[1] = info.points[1];
                    c.OnContact(collision);
                };
            };
            DeliverTo(index, true, "OnContact", contact(true));
            DeliverTo(index, false, "OnContact", contact(false));
            return;
        }
        case Event::Kind::Enter:
        case Event::Kind::Stay: {
            auto it = triggerPairs_.find(e.key);
            // An earlier handler may have ended this pair, and the two may even have met again.
            // The new pair has another generation, so an event of the old one is dropped.
            if (it == triggerPairs_.end() || it->second.generation != e.generation) return;
            if (e.kind == Event::Kind::Enter) {
                // Set before the calls: if a handler takes one of the colliders out, RemovePairsOf
                // sees the pair as reported and notes the exit that belongs to this enter.
                it->second.reported = true;
                auto enter = [](Component& c, Collider2D&, Collider2D& other) { c.OnTriggerEnter(other); };
                DeliverTo(index, true, "OnTriggerEnter", enter);
                DeliverTo(index, false, "OnTriggerEnter", enter);
            } else {
                if (!it->second.reported) return;
                auto stay = [](Component& c, Collider2D&, Collider2D& other) { c.OnTriggerStay(other); };
                DeliverTo(index, true, "OnTriggerStay", stay);
                DeliverTo(index, false, "OnTriggerStay", stay);
            }
            return;
        }
        // No lookup here: the pair was erased when its exit was noted.
        case Event::Kind::Exit: {
            auto exit = [](Component& c, Collider2D&, Collider2D& other) { c.OnTriggerExit(other); };
            DeliverTo(index, true, "OnTriggerExit", exit);
            DeliverTo(index, false, "OnTriggerExit", exit);
            return;
        }
    }
}

// --- Pairs ---

std::uint64_t PhysicsWorld::Key(const Collider2D& a, const Collider2D& b) {
    // The order of the two does not matter: serials 7 and 3, given either way, put 3 in the upper
    // half and 7 in the lower.
    const std::uint64_t lo = std::min(a.serial_, b.serial_);
    const std::uint64_t hi = std::max(a.serial_, b.serial_);
    return (lo << 32) | hi;
}

// Finds the pair or makes it. A new one counts for both colliders, so whoever erases it has to
// lower both counts again, as CollectTriggerEvents and RemovePairsOf do.
PhysicsWorld::TriggerPair& PhysicsWorld::PairFor(Collider2D& a, Collider2D& b) {
    auto [it, made] = triggerPairs_.try_emplace(Key(a, b));
    if (made) {
        // Side a is the collider with the lower serial, whichever one the caller named first.
        it->second.a = a.serial_ < b.serial_ ? &a : &b;
        it->second.b = a.serial_ < b.serial_ ? &b : &a;
        it->second.generation = ++pairGeneration_;
        ++a.pairCount_;
        ++b.pairCount_;
    }
    return it->second;
}

void PhysicsWorld::Touch(std::uint64_t key, TriggerPair& pair) {
    // However often a pair changes between two collections, it is listed once and judged by its
    // final state.
    if (pair.touched) return;
    pair.touched = true;
    touchedPairs_.push_back(key);
}

void PhysicsWorld::RemovePairsOf(Collider2D& c) {
    // The count spares a collider that is in no pair the walk through both maps.
    if (c.pairCount_ == 0) return;
    for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
        TriggerPair& pair = it->second;
        if (pair.a != &c && pair.b != &c) {
            ++it;
            continue;
        }
        // Only an overlap that components have been told of gets an exit. It is added to events_
        // directly, not left for the next step.
        if (pair.reported) events_.push_back({Event::Kind::Exit, pair.a, pair.b, it->first, 0, {}});
        --pair.a->pairCount_;
        --pair.b->pairCount_;
        it = triggerPairs_.erase(it);
    }
    // If the trigger pairs made up the whole count, the second map need not be searched.
    if (c.pairCount_ == 0) return;
    // What is left are contacts of shapes of many pieces.
    for (auto it = solidPairs_.begin(); it != solidPairs_.end();) {
        const SolidPair& pair = it->second;
        if (pair.a != &c && pair.b != &c) {
            ++it;
            continue;
        }
        --pair.a->pairCount_;
        --pair.b->pairCount_;
        it = solidPairs_.erase(it);
    }
}

// --- Joining and leaving ---

void PhysicsWorld::RequestAttach(Rigidbody2D& rb) {
    // world_ is set at once, though the body comes later, so that this world can be told if the
    // component leaves while it waits. Asking twice does no harm: what has joined or is already
    // waiting is not queued again.
    rb.world_ = this;
    if (rb.body_ || rb.pending_) return;
    rb.pending_ = true;
    pendingBodies_.push_back(&rb);
}

void PhysicsWorld::RequestAttach(Collider2D& c) {
    // As with bodies, world_ comes first and the fixtures wait for ProcessPending. Before that the
    // collider has no fixtures and is found by no query.
    c.world_ = this;
    if (c.simulated_ || c.pending_) return;
    c.pending_ = true;
    pendingColliders_.push_back(&c);
}

void PhysicsWorld::ProcessPending() {
    if (pendingBodies_.empty() && pendingColliders_.empty()) return;
    // With hold_ raised no handler runs, so nothing in the two local lists can be destroyed while
    // they are walked. Events that come up meanwhile go out with the Flush at the end.
    ++hold_;
    // Bodies first, so that their colliders find them.
    std::vector<Rigidbody2D*> bodies = std::move(pendingBodies_);
    pendingBodies_.clear();
    for (Rigidbody2D* rb : bodies) {
        rb->pending_ = false;
        // The object may have been switched off or its body made while it waited, so all of this
        // is asked again.
        if (Live(*rb) && !rb->body_ && !rb->dying_) CreateBody(*rb);
    }
    // Taken only now, because CreateBody may have queued colliders for the bodies just made, and
    // they join in this same pass.
    std::vector<Collider2D*> colliders = std::move(pendingColliders_);
    pendingColliders_.clear();
    for (Collider2D* c : colliders) {
        c->pending_ = false;
        if (!Live(*c) || c->simulated_) continue;
        Rigidbody2D* owner = OwnerOf(*c);
        if (owner && !owner->body_) continue;  // joins when its body does
        AttachCollider(*c, owner);
    }
    --hold_;
    Flush();
}

// The nearest body upwards wins. One that is dying is passed over, so its colliders go to the next
// one or become static. A disabled body still counts as the owner, so its colliders stay out of
// the world until it is back.
Rigidbody2D* PhysicsWorld::OwnerOf(const Collider2D& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->Parent())
        for (const auto& component : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(component.get()); rb && !rb->dying_) return rb;
    return nullptr;
}

void PhysicsWorld::CreateBody(Rigidbody2D& rb) {
    const Transform& t = rb.transform();
    b2BodyDef def;
    def.type = ToBox2D(rb.bodyType_);
    def.position = B(t.Position());
    def.angle = t.Rotation() * kDeg2Rad;
    if (rb.bodyType_ != RigidbodyType2D::Static) {
        def.linearVelocity = B(rb.velocity_);
        // Components hold angles in degrees and Box2D in radians, so each value is converted where
        // it crosses over.
        def.angularVelocity = rb.FreezeRotation() ? 0.0f : rb.angularVelocity_ * kDeg2Rad;
    }
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.FreezeRotation();
    def.bullet = rb.collisionDetectionMode_ == CollisionDetectionMode2D::Continuous;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.world_ = this;
    // All records of its place start out equal, so the new body is neither taken for moved by code
    // nor drawn gliding in from somewhere.
    rb.syncedPosition_ = rb.frozenPosition_ = rb.stepFromPosition_ = t.Position();
    rb.syncedRotation_ = rb.stepFromRotation_ = t.Rotation();
    // The slot lets Detach remove the body without a search; whatever reorders bodies_ has to keep
    // it right.
    rb.slot_ = bodies_.size();
    bodies_.push_back(&rb);
    if (rb.bodyType_ == RigidbodyType2D::Kinematic) kinematicBodies_.push_back(&rb);
    ApplyMass(rb);

    // Colliders on the object and below it move with this body now.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>()) {
        // Left alone are colliders with a nearer body of their own and those that are on this body
        // already.
        if (!Live(*c) || OwnerOf(*c) != &rb || c->attachedBody_ == &rb) continue;
        // A collider that was static, or hung on a body farther up, leaves there first:
        // RequestAttach ignores one that is still in the world.
        if (c->simulated_) Detach(*c);
        RequestAttach(*c);
    }
}

void PhysicsWorld::AttachCollider(Collider2D& c, Rigidbody2D* rb) {
    c.world_ = this;
    if (rb) {
        c.attachedBody_ = rb;
        rb->colliders_.push_back(&c);
    } else {
        // Without a Rigidbody2D it gets a static Box2D body of its own at the object's place,
        // which PushCollider moves when code moves the object.
        const Transform& t = c.transform();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = B(t.Position());
        def.angle = t.Rotation() * kDeg2Rad;
        c.ownBody_ = world_->CreateBody(&def);
        c.syncedPosition_ = t.Position();
        c.syncedRotation_ = t.Rotation();
    }
    c.simulated_ = true;
    if (!rb) {
        c.slot_ = staticColliders_.size();
        staticColliders_.push_back(&c);
    }
    CreateFixtures(c);
    // New solid fixtures make Box2D work out the mass from their area, so the mass the body was
    // given is set again.
    if (rb) ApplyMass(*rb);
}

namespace {
// Turns a collider's shapes, in its object's space, into fixtures on its body.
class FixtureSink final : public ShapeSink {
public:
    FixtureSink(Collider2D& collider, b2Body& body, const GameObject& bodyObject,
                std::vector<b2Fixture*>& out, const b2FixtureDef& def)
        : collider_(collider), body_(body), out_(out), def_(def) {
        const Transform& t = collider.transform();
        scale_ = t.LossyScale();
        sameObject_ = &collider.gameObject() == &bodyObject;
        bodyPosition_ = bodyObject.transform().Position();
        bodyRotation_ = bodyObject.transform().Rotation();
        // A circle cannot be stretched unevenly: under a scale of (2, -3) a radius of 0.5 becomes
        // 1.5, the larger axis deciding and a mirrored one counting by its size.
        radiusScale_ = std::max(std::fabs(scale_.x), std::fabs(scale_.y));
    }

    void Circle(Vec2 center, float radius) override {
        b2CircleShape shape;
        shape.m_p = B(Map(center));
        shape.m_radius = radius * radiusScale_;
        // The negated test also catches a radius that is not a number. A circle of next to no size
        // makes no fixture.
        if (!(shape.m_radius > b2_linearSlop * 0.1f)) return;
        Add(shape);
    }

    void Polygon(const Vec2* points, int count) override {
        if (count < 3 || count > b2_maxPolygonVertices) return;
        b2Vec2 mapped[b2_maxPolygonVertices];
        for (int i = 0; i < count; ++i) mapped[i] = B(Map(points[i]));
        // Checked after mapping, because a scale of 0 on one axis flattens a sound polygon to a
        // line. Such a shape is left out.
        if (!UsablePolygon(mapped, count)) return;
        b2PolygonShape shape;
        shape.Set(mapped, count);
        Add(shape);
    }

private:
    Vec2 Map(Vec2 p) const {
        // On the body's own object, position and turn are already in the Box2D body, so only the
        // scale is applied. On a child, the point goes out to the world and back into the body's
        // frame: with the body at (10, 0) turned by 90 degrees, a world point (10, 2) becomes (2,
        // 0).
        if (sameObject_) return {p.x * scale_.x, p.y * scale_.y};
        const Vec2 world = collider_.transform().TransformPoint(p);
        return (world - bodyPosition_).Rotated(-bodyRotation_);
    }

    void Add(const b2Shape& shape) {
        // The shared definition is copied and given this shape. Box2D clones the shape in
        // CreateFixture, so the caller's local one may go out of scope.
        b2FixtureDef def = def_;
        def.shape = &shape;
        out_.push_back(body_.CreateFixture(&def));
    }

    Collider2D& collider_;
    b2Body& body_;
    std::vector<b2Fixture*>& out_;
    const b2FixtureDef& def_;
    Vec2 scale_;
    bool sameObject_;
    Vec2 bodyPosition_;
    float bodyRotation_;
    float radiusScale_;
};
}  // namespace

void PhysicsWorld::CreateFixtures(Collider2D& c) {
    b2Body* body = BodyOf(c);
    const GameObject& bodyObject = c.attachedBody_ ? c.attachedBody_->gameObject() : c.gameObject();
    const Transform& t = c.transform();
    // These record what the fixtures are built from. PushCollider compares against them, so
    // anything that goes into the shapes has to be noted here as well.
    c.syncedLayer_ = LayerOf(c.gameObject());
    c.syncedScale_ = t.LossyScale();
    c.syncedLocalPosition_ = t.LocalPosition();
    c.syncedLocalRotation_ = t.LocalRotation();
    b2FixtureDef def;
    def.density = c.isTrigger_ ? 0.0f : 1.0f;  // triggers add no mass
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    def.filter = FilterOf(c, c.syncedLayer_, c.attachedBody_);
    FixtureSink sink(c, *body, bodyObject, c.fixtures_, def);
    c.BuildShapes(sink);
}

void PhysicsWorld::DestroyFixtures(Collider2D& c) {
    b2Body* body = BodyOf(c);
    // The list keeps its size meanwhile: the listener counts on it. Newest
    // first: Box2D keeps a body's fixtures newest first and looks each one up
    // from the head, so a tile map's thousands of boxes go in linear time.
    for (auto f = c.fixtures_.rbegin(); f != c.fixtures_.rend(); ++f) body->DestroyFixture(*f);
    c.fixtures_.clear();
}

// Destroying the fixtures ends their contacts, but trigger pairs stay listed, and
// CollectTriggerEvents raises no exit for those that still overlap. A solid contact begins anew at
// the next step and is reported again.
void PhysicsWorld::RebuildShapes(Collider2D& c) {
    if (!c.simulated_) return;
    DestroyFixtures(c);
    CreateFixtures(c);
    if (c.attachedBody_) ApplyMass(*c.attachedBody_);
}

// Set on the fixtures in place, so the shapes and current overlaps are left undisturbed.
void PhysicsWorld::ApplyMaterial(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) {
        f->SetFriction(c.friction_);
        f->SetRestitution(c.bounciness_);
    }
}

// Box2D drops the pairs that no longer pass the filter and looks again for
// the ones that now do.
void PhysicsWorld::Refilter(Rigidbody2D& rb) {
    for (Collider2D* c : rb.colliders_) {
        // The layer is the one last synced; a newer one on the object is picked up by
        // PushCollider.
        const b2Filter filter = FilterOf(*c, c->syncedLayer_, &rb);
        for (b2Fixture* f : c->fixtures_) f->SetFilterData(filter);
    }
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // This works out mass and inertia from the fixtures at density 1, so for solid shapes the mass
    // starts as their area.
    b->ResetMassData();
    b2MassData data;
    b->GetMassData(&data);
    // A mass of zero, below zero or not a number becomes 0.0001, so Box2D is always handed a
    // positive one.
    const float mass = rb.mass_ > 1e-4f ? rb.mass_ : 1e-4f;
    // The inertia follows the mass by the same factor: a 2 by 2 box has mass 4 at density 1, so
    // setting its mass to 1 leaves a quarter of its inertia.
    if (data.mass > 0.0f) data.I *= mass / data.mass;
    data.mass = mass;
    b->SetMassData(&data);
}

void PhysicsWorld::ApplyBodyType(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b) return;
    b->SetType(ToBox2D(rb.bodyType_));
    // Taken off whatever the old type was, then added if it is kinematic now, so the list does not
    // hold a body twice.
    std::erase(kinematicBodies_, &rb);
    if (rb.bodyType_ == RigidbodyType2D::Kinematic) kinematicBodies_.push_back(&rb);
    ApplyMass(rb);
    // SetType dropped the body's contacts; have Box2D look for them again at
    // the start of the next step rather than at its end.
    b->SetTransform(b->GetPosition(), b->GetAngle());
}

void PhysicsWorld::Detach(Collider2D& c) {
    // A collider that leaves while it waits must come off the queue, or ProcessPending would later
    // follow a pointer to something that may be gone.
    if (c.pending_) {
        std::erase(pendingColliders_, &c);
        c.pending_ = false;
    }
    if (!c.simulated_) return;
    // Raised while the fixtures go, so that the listener leaves the pairs to RemovePairsOf, which
    // needs them in place to note the exits.
    c.detaching_ = true;
    DestroyFixtures(c);
    if (c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
        // The last entry takes the freed slot: if slot 0 of three leaves, the collider from slot 2
        // moves there and is told its new slot. This also works when the one leaving is the last.
        Collider2D* last = staticColliders_.back();
        staticColliders_[c.slot_] = last;
        last->slot_ = c.slot_;
        staticColliders_.pop_back();
    } else if (Rigidbody2D* rb = c.attachedBody_) {
        // The body has lost a fixture's share of its mass, so its set mass is applied again over
        // what is left.
        std::erase(rb->colliders_, &c);
        ApplyMass(*rb);
    }
    c.attachedBody_ = nullptr;
    c.simulated_ = false;
    // By now the collider counts as out of the world, so exit handlers that ask IsSimulated get
    // false.
    RemovePairsOf(c);
    c.detaching_ = false;
    Flush();
}

void PhysicsWorld::Detach(Rigidbody2D& rb) {
    if (rb.pending_) {
        std::erase(pendingBodies_, &rb);
        rb.pending_ = false;
    }
    if (!rb.body_) return;
    // Each collider's Detach ends in a Flush. Holding it back keeps exit handlers from running
    // while the body is half taken apart.
    ++hold_;
    // A copy is walked because Detach erases each collider from the body's own list.
    const std::vector<Collider2D*> colliders = rb.colliders_;
    for (Collider2D* c : colliders) {
        Detach(*c);
        // Still live (the body alone was disabled or removed): find a new home.
        if (Live(*c)) RequestAttach(*c);
    }
    // Destroyed only once its colliders are off, since their fixtures are removed through this
    // body.
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    Rigidbody2D* last = bodies_.back();
    // Removed as static colliders are: the last body moves into the free slot, so the order of
    // bodies_ is not kept.
    bodies_[rb.slot_] = last;
    last->slot_ = rb.slot_;
    bodies_.pop_back();
    std::erase(kinematicBodies_, &rb);
    // It comes back at rest.
    rb.velocity_ = {};
    rb.angularVelocity_ = 0.0f;
    rb.hasMoveTarget_ = false;
    rb.hasPendingForces_ = false;
    rb.pendingForce_ = rb.pendingImpulse_ = {};
    rb.pendingTorque_ = rb.pendingAngularImpulse_ = 0.0f;
    --hold_;
    Flush();
}

void PhysicsWorld::BodyDestroyed(Rigidbody2D& rb) {
    // Set first, so that OwnerOf passes over this body when its colliders look for a new owner.
    rb.dying_ = true;
    Detach(rb);
    // Colliders that waited for this body become static (or find another).
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>())
        if (Live(*c) && !c->simulated_) RequestAttach(*c);
}

void PhysicsWorld::Forget(Rigidbody2D& rb) {
    // No Flush follows the release here, so no handler runs while the component is being
    // destroyed. Exits noted on the way wait for the next Flush.
    ++hold_;
    rb.dying_ = true;
    Detach(rb);
    --hold_;
}

void PhysicsWorld::Forget(Collider2D& c) {
    ++hold_;
    Detach(c);
    --hold_;
    // Waiting events are not erased, because a delivery may be under way by index. They lose the
    // collider instead, and Deliver skips an event that lacks a side.
    for (Event& e : events_) {
        if (e.a == &c) e.a = nullptr;
        if (e.b == &c) e.b = nullptr;
    }
}

// --- Tile walls ---

void PhysicsWorld::SceneBuilt(Scene& scene) { BuildTileWalls(scene); }

// Each group of merged cells becomes one object with one collider of many boxes, not an object per
// cell. The objects are handed back in the order they were made.
std::vector<GameObject*> PhysicsWorld::BuildTileWalls(Scene& scene) {
    std::vector<GameObject*> made;
    for (const TileMap& map : scene.TileMaps()) {
        // A map named cave with tag Wall and layer Solid gives TileWalls_cave_Wall_Solid; its
        // trigger area is called TileWalls_cave_Triggers_Wall.
        const std::string prefix = map.name.empty() ? "TileWalls_" : "TileWalls_" + map.name + "_";
        for (const TileWallGroup& group : MergeWallCells(map)) {
            GameObject& o = engine_.CreateDormant(scene, prefix + group.tag + "_" + group.layer);
            o.SetTag(group.tag);
            // A negative layer number is taken as 0.
            o.SetLayer(std::max(0, Layers::NameToLayer(group.layer)));
            o.AddComponent<TileWallCollider2D>().SetBoxes(
                TileWallCollider2D::BoxesOf(map, group.rects));
            made.push_back(&o);
            // A negative value means the group has no trigger area. From 0 up, a second object is
            // made whose boxes are worked out with that value.
            if (group.trigger < 0.0f) continue;
            // Queries look past it: only what crosses the cells takes note.
            GameObject& area = engine_.CreateDormant(scene, prefix + "Triggers_" + group.tag);
            area.SetTag(group.tag);
            area.SetLayer(std::max(0, Layers::NameToLayer("IgnoreRaycast")));
            auto& trigger = area.AddComponent<TileWallCollider2D>();
            trigger.SetIsTrigger(true);
            trigger.SetBoxes(TileWallCollider2D::BoxesOf(map, group.rects, group.trigger));
            made.push_back(&area);
        }
    }
    return made;
}

// --- Queries ---

void PhysicsWorld::SyncTransforms() {
    // An explicit sync pushes moved transforms even when autoSyncTransforms is off; that switch
    // holds for SyncForQuery alone.
    if (!masksLoaded_) LoadMasks();
    ProcessPending();
    PushTransforms();
}

void PhysicsWorld::SyncForQuery() {
    if (!masksLoaded_) LoadMasks();
    ProcessPending();
    // With the switch off, new colliders still join and only the moves made by code wait for the
    // next step.
    if (autoSyncTransforms) PushTransforms();
}

bool PhysicsWorld::PassesQuery(const Collider2D& c, std::uint32_t mask) const {
    return c.simulated_ && ((mask >> c.syncedLayer_) & 1u) && (queriesHitTriggers || !c.isTrigger_);
}

namespace {
void SortBySerial(std::vector<Collider2D*>& list) {
    std::sort(list.begin(), list.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->Serial() < b->Serial(); });
    // A collider of many shapes is found once for each fixture that is hit. Serials are unique, so
    // after sorting its copies lie side by side and all but one are dropped.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

// Every fixture whose box meets `box`, whose layer is in `mask` and that `test` accepts. The
// layer is read off the fixture's own filter (FilterOf): in a crowd, most fixtures a query's box
// meets are of layers it does not ask for, and they are passed over without a look at their
// colliders.
template <class Test>
std::vector<Collider2D*> Gather(b2World& world, const b2AABB& box, std::uint32_t mask, Test&& test) {
    struct Query final : b2QueryCallback {
        Test* test;
        std::uint32_t mask;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            if (((mask >> f->GetFilterData().categoryBits) & 1u) && (*test)(f))
                found.push_back(ColliderOf(f));
            // Returning true tells Box2D to go on; false would end the search at the first
            // fixture.
            return true;
        }
    } query;
    query.test = &test;
    query.mask = mask;
    world.QueryAABB(&query, box);
    SortBySerial(query.found);
    // The list is a member of the query, which a plain return would copy, so it is moved out.
    return std::move(query.found);
}
}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t mask, bool firstOnly) {
    SyncForQuery();
    std::vector<Collider2D*> found = CollidersAt(point, mask);
    // The list is sorted by serial, so the one kept is the collider made first, not the nearest.
    if (firstOnly && found.size() > 1) found.resize(1);
    return found;
}

// This does not sync; the caller has to have done so. The tiny box around the point only picks
// candidates, and TestPoint decides.
std::vector<Collider2D*> PhysicsWorld::CollidersAt(Vec2 point, std::uint32_t mask) {
    b2AABB box;
    box.lowerBound = B(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = B(point + Vec2{1e-4f, 1e-4f});
    return Gather(*world_, box, mask, [&](b2Fixture* f) {
        return PassesQuery(*ColliderOf(f), mask) && f->TestPoint(B(point));
    });
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vec2 point, float radius, std::uint32_t mask,
                                                     bool firstOnly) {
    SyncForQuery();
    b2CircleShape circle;
    circle.m_p = B(point);
    // A negative radius is taken as 0, which makes the circle a point.
    circle.m_radius = std::max(radius, 0.0f);
    // The circle is already given in world coordinates, so it is tested with a transform that
    // changes nothing.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    circle.ComputeAABB(&box, identity, 0);
    std::vector<Collider2D*> found = Gather(*world_, box, mask, [&](b2Fixture* f) {
        return PassesQuery(*ColliderOf(f), mask) &&
               b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform());
    });
    if (firstOnly && found.size() > 1) found.resize(1);
    return found;
}

std::vector<Collider2D*> PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle,
                                                  std::uint32_t mask, bool firstOnly) {
    SyncForQuery();
    b2PolygonShape shape;
    // Negative sizes count by their magnitude, and no half side falls below 0.0001, so the box
    // keeps an area. A size of (4, 0) becomes a very thin strip with half sides 2 and 0.0001.
    shape.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-4f), std::max(std::fabs(size.y) * 0.5f, 1e-4f),
                   B(center), angle * kDeg2Rad);
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    std::vector<Collider2D*> found = Gather(*world_, box, mask, [&](b2Fixture* f) {
        return PassesQuery(*ColliderOf(f), mask) &&
               b2TestOverlap(&shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform());
    });
    if (firstOnly && found.size() > 1) found.resize(1);
    return found;
}

namespace {
// One fixture met by the ray, as Box2D reports it; the fraction is of the whole length that was
// cast.
struct RayHit {
    b2Fixture* fixture = nullptr;
    float fraction = 0.0f;
    Vec2 normal{};
};

// The exact hit on one fixture: a long ray loses precision, so the closest
// fixture is cast again over a short segment that just reaches it.
bool Refine(const b2Fixture& f, Vec2 origin, Vec2 direction, float roughDistance,
            RaycastHit2D& hit) {
    // The extra unit makes sure that the surface lies within the short segment. For a rough
    // distance of 7.3 the cast is 8.3 long, and a hit at fraction 0.88 lies at 7.304.
    const float length = roughDistance + 1.0f;
    b2RayCastInput input;
    input.p1 = B(origin);
    input.p2 = B(origin + direction * length);
    input.maxFraction = 1.0f;
    b2RayCastOutput output;
    if (!f.RayCast(&output, input, 0)) return false;
    hit.distance = output.fraction * length;
    hit.point = origin + direction * hit.distance;
    hit.normal = V(output.normal);
    return true;
}
}  // namespace

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask) {
    // Stopping at the closest hit leaves at most one entry, so the front one is the answer.
    std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, mask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   std::uint32_t mask) {
    return RaycastAll(origin, direction, distance, mask, false);
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   std::uint32_t mask, bool closestOnly) {
    SyncForQuery();
    std::vector<RaycastHit2D> hits;
    const Vec2 d = direction.Normalized();
    // A direction without length gives no ray. The negated test refuses a distance that is not a
    // number along with the negative ones.
    if (d == Vec2{} || !(distance >= 0.0f)) return hits;
    const bool endless = std::isinf(distance);
    const float length = endless ? kFarAway : distance;
    // Needed under both settings: colliders around the origin are either reported at distance 0 or
    // ignored, and in both cases the cast itself has to skip them.
    const std::vector<Collider2D*> inside = CollidersAt(origin, mask);
    if (queriesStartInColliders) {
        for (Collider2D* c : inside) {
            RaycastHit2D hit;
            hit.collider = c;
            hit.point = origin;
            hit.normal = -d;
            hits.push_back(hit);
            // Nothing can be nearer than distance 0, so the cast is spared. Of several colliders
            // around the origin, the one made first is reported.
            if (closestOnly) return hits;
        }
    }
    struct Query final : b2RayCastCallback {
        const PhysicsWorld* w;
        std::uint32_t mask;
        const std::vector<Collider2D*>* skip;
        bool closestOnly;
        std::vector<RayHit> found;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2& normal,
                            float fraction) override {
            Collider2D* c = ColliderOf(f);
            // To Box2D, -1 means to pass over this fixture and leave the ray as long as it is.
            if (!w->PassesQuery(*c, mask)) return -1.0f;
            if (std::find(skip->begin(), skip->end(), c) != skip->end()) return -1.0f;
            if (closestOnly) {
                if (found.empty()) found.emplace_back();
                found.front() = {f, fraction, V(normal)};
                // Returning the fraction cuts the ray off there, so whatever is reported later is
                // nearer. With hits at 0.6 and then 0.3, the second replaces the first, and the
                // last one to come is the closest.
                return fraction;
            }
            found.push_back({f, fraction, V(normal)});
            // Returning 1 keeps the full length, so that everything along the ray is reported, in
            // no set order.
            return 1.0f;
        }
    } query;
    query.w = this;
    query.mask = mask;
    query.skip = &inside;  // already reported, or to be ignored
    query.closestOnly = closestOnly;
    world_->RayCast(&query, B(origin), B(origin + d * length));
    std::sort(query.found.begin(), query.found.end(),
              [](const RayHit& a, const RayHit& b) { return a.fraction < b.fraction; });
    for (const RayHit& r : query.found) {
        Collider2D* c = ColliderOf(r.fixture);
        // The hits are sorted by now, so the first fixture of a collider is its nearest, and its
        // other ones are skipped.
        if (std::any_of(hits.begin(), hits.end(), [c](const RaycastHit2D& h) { return h.collider == c; }))
            continue;
        RaycastHit2D hit;
        hit.collider = c;
        // If the short cast misses by a hair, the rough hit is used, so a collider that Box2D
        // reported is not lost.
        if (!Refine(*r.fixture, origin, d, r.fraction * length, hit)) {
            hit.distance = r.fraction * length;
            hit.point = origin + d * hit.distance;
            hit.normal = r.normal;
        }
        // A hit at 5 on a ray of 20 gives 0.25. An endless ray gets 0, because its working length
        // of kFarAway means nothing to the caller.
        hit.fraction = endless ? 0.0f : (length > 0 ? hit.distance / length : 0.0f);
        hits.push_back(hit);
    }
    return hits;
}

}  // namespace vb
