#include "platform/navigation/Navigation.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.hpp"
#include "platform/Prefetch.hpp"
#include "platform/navigation/NavAgent.hpp"
#include "platform/navigation/NavMeshSettings.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace vb {
namespace {

constexpr float kAgentHeight = 2.0f;
// A destination moved less than this from the one last planned for only
// stretches the path; farther, the path is planned anew.
constexpr float kRetarget = 1.0f;
// A move by code shorter than this slides the agent along the mesh; longer,
// it is placed anew.
constexpr float kFollow = 1.0f;
// Half sizes of the search box: up to 3 units to each side, used both to place an agent and to
// snap a destination.
constexpr float kPlaceExtents[3] = {3.0f, 1.0f, 3.0f};

// A path has been asked for but is not known yet; a valid, failed or absent target is not pending.
bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Bodies that agents keeping clear of each other walk need no contacts between them.
bool WalkedByCrowd(const NavAgent& agent, const Rigidbody2D* body) {
    return body && body->BodyType() == RigidbodyType2D::Dynamic && body->Enabled() &&
           agent.obstacleAvoidance;
}

// Compares the values FillParams derives from an agent's fields; the path optimization range
// follows the radius and the rest is constant. A new value taken from the agent must be added
// here, or its changes would not reach the crowd.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.updateFlags == b.updateFlags &&
           a.collisionQueryRange == b.collisionQueryRange;
}

}  // namespace

VB_SYSTEM(Navigation, 200);

void Navigation::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

Navigation::Navigation(Engine& engine) : System(engine) {}

Navigation::~Navigation() {
    // Agents that outlive the system must not keep a pointer to it or an index into its crowd.
    for (NavAgent* a : agents_) {
        a->nav_ = nullptr;
        a->registered_ = false;
        a->crowdIndex_ = -1;
    }
}

void Navigation::ConfigureCrowd(dtCrowd& crowd) {
    // Starts from Detour's defaults in slot 0, the slot FillParams gives to all agents.
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    // At most (5 * 2 + 1) * 2 = 22 velocities are tried per agent and step: five directions on two
    // rings plus the centre, refined twice.
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(0, &params);
}

void Navigation::FillParams(dtCrowdAgentParams& p, float radius, float speed, float acceleration,
                            bool avoidance) {
    p = {};
    // The crowd is set up for agents up to kCrowdRadius, so larger ones are cut to it. The ranges
    // below scale with the result: 0.3 looks 3.6 around for neighbours.
    p.radius = std::clamp(radius, 0.01f, kCrowdRadius);
    p.height = kAgentHeight;
    p.maxAcceleration = std::max(acceleration, 0.0f);
    p.maxSpeed = std::max(speed, 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    // Without avoidance the agent neither steers round its neighbours nor is pushed away from
    // them.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    (avoidance ? DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION : 0);
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
}

// --- The mesh ---

NavMeshBuildSettings Navigation::SettingsOf(const Scene& scene) {
    NavMeshBuildSettings settings;
    for (const auto& o : scene.Objects())
        if (const auto* s = o->GetComponent<NavMeshSettings>()) {
            settings.agentRadius = s->agentRadius;
            settings.voxelsPerCell = s->voxelsPerCell;
            break;
        }
    return settings;
}

void Navigation::SceneBuilt(Scene& scene) {
    if (scene.TileMaps().empty()) {
        Clear();
        return;
    }
    const NavMeshBuildSettings settings = SettingsOf(scene);
    DropCrowd();
    if (mesh_ && settings == meshSettings_ && scene.TileMaps() == meshMaps_) return;
    if (prepared_ && prepared_->Settings() == settings && prepared_->Maps() == scene.TileMaps()) {
        mesh_ = prepared_->Take();  // built ahead; whatever is left of it now
    } else {
        mesh_ = NavMeshData::Build(scene.TileMaps(), settings);
    }
    prepared_.reset();
    Remember(scene.TileMaps(), settings);
    if (!mesh_) Log::Warning("scene \"" + scene.Name() + "\": no navigation mesh");
}

void Navigation::MakeReady(Scene& scene, ScenePreparation& needs) {
    const NavMeshBuildSettings settings = SettingsOf(scene);
    if (scene.TileMaps().empty() ||
        (mesh_ && settings == meshSettings_ && scene.TileMaps() == meshMaps_))
        return;
    auto builder = std::make_shared<NavMeshBuilder>(scene.TileMaps(), settings);
    prepared_ = builder;
    needs.steps.push_back([builder] { return builder->Step(); });
}

bool Navigation::Build(const TileMap& map, const NavMeshBuildSettings& settings) {
    // The crowd points into the mesh, so it has to go before the mesh is replaced.
    DropCrowd();
    mesh_ = NavMeshData::Build(map, settings);
    Remember({&map, 1}, settings);
    return mesh_ != nullptr;
}

// Stores the settings as asked, not as NavMeshData resolved them, so that an automatic voxel count
// of 0 compares equal next time. After a failed build nothing is kept.
void Navigation::Remember(std::span<const TileMap> maps, const NavMeshBuildSettings& settings) {
    if (mesh_) {
        meshMaps_.assign(maps.begin(), maps.end());
        meshSettings_ = settings;
    } else {
        meshMaps_.clear();
    }
}

void Navigation::Clear() {
    DropCrowd();
    mesh_.reset();
    meshMaps_.clear();
}

void Navigation::DropCrowd() {
    crowd_.reset();
    capacity_ = 0;
    // The indices die with the crowd; PreUpdate sees -1 and adds the agent again.
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
}

bool Navigation::EnsureCrowd() {
    if (!mesh_) return false;
    float radius = kCrowdRadius;
    for (NavAgent* a : agents_) radius = std::max(radius, std::min(a->radius, kCrowdRadius));
    if (crowd_ && capacity_ >= static_cast<int>(agents_.size()) && radius <= crowdRadius_)
        return true;
    // A bigger crowd: every agent joins it again where it stands.
    DropCrowd();
    // Doubling keeps rebuilds rare while agents are added: 65 agents get room for 128, and the
    // next rebuild for size comes at 129.
    int capacity = 64;
    while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
    crowd_.reset(dtAllocCrowd());
    // On failure no crowd is left, and the next Frame tries again.
    if (!crowd_ || !crowd_->init(capacity, radius, &mesh_->Mesh())) {
        crowd_.reset();
        return false;
    }
    ConfigureCrowd(*crowd_);
    capacity_ = capacity;
    crowdRadius_ = radius;
    return true;
}

// --- Agents ---

void Navigation::Register(NavAgent& a) {
    if (a.registered_) return;
    a.nav_ = this;
    a.registered_ = true;
    a.slot_ = agents_.size();
    agents_.push_back(&a);
    // Marked before the body's first step: agents made on top of each other (a spawn, a
    // scene's crowd) would otherwise touch in that step and be pushed apart by the solver.
    if (!mesh_) return;
    Rigidbody2D* rb = a.GetComponent<Rigidbody2D>();
    a.walkedBody_ = rb;
    if (rb) rb->SetWalkedByCrowd(WalkedByCrowd(a, rb));
}

void Navigation::Unregister(NavAgent& a) {
    if (!a.registered_) return;
    if (crowd_ && a.crowdIndex_ >= 0) crowd_->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    // The last agent fills the gap: removing B from A, B, C, D leaves A, D, C with D's slot_ at 1.
    // This also holds when the agent is itself the last. Order in agents_ is therefore not stable.
    NavAgent* last = agents_.back();
    agents_[a.slot_] = last;
    last->slot_ = a.slot_;
    agents_.pop_back();
    a.registered_ = false;
    a.velocity_ = {};
    a.arrived_ = false;
    a.hasRequested_ = false;
    // The destination outlives the crowd entry and is sent again if the agent comes back.
    if (a.hasDestination_) a.destinationDirty_ = true;
    if (a.drivingBody_) {
        // It does not glide on once the agent is off.
        if (auto* rb = a.GetComponent<Rigidbody2D>()) rb->SetVelocity({});
        a.drivingBody_ = false;
    }
    // And it meets other agents' bodies again.
    if (Rigidbody2D* rb = a.walkedBody_.Get()) rb->SetWalkedByCrowd(false);
    a.walkedBody_ = nullptr;
}

void Navigation::AddToCrowd(NavAgent& a) {
    dtCrowdAgentParams params;
    FillParams(params, a.radius, a.speed, a.acceleration, a.obstacleAvoidance);
    float pos[3];
    const Vec2 p = a.transform().Position();
    NavMeshData::To3D(p, pos);
    a.crowdIndex_ = crowd_->addAgent(pos, &params);
    // Without a free place the agent stays out and PreUpdate tries again next frame.
    if (a.crowdIndex_ < 0) return;
    // Keeps PreUpdate from taking the object's current place for a move made by something else.
    a.lastPosition_ = p;
    a.hasRequested_ = false;
    if (a.hasDestination_) a.destinationDirty_ = true;
    // Off the mesh's edge by a little: find the nearest place as a jump would.
    if (crowd_->getAgent(a.crowdIndex_)->state != DT_CROWDAGENT_STATE_WALKING) Place(a, p);
}

// Puts a crowd agent down afresh without giving up its index: path, neighbours and speed of the
// old place are all forgotten.
void Navigation::Place(NavAgent& a, Vec2 position) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    float pos[3], nearest[3];
    NavMeshData::To3D(position, pos);
    dtPolyRef ref = 0;
    mesh_->Query().findNearestPoly(pos, kPlaceExtents, &mesh_->Filter(), &ref, nearest);
    // With no mesh in reach the agent stays at the point in the invalid state, in which the crowd
    // does not move it. It is looked up again once the object moves.
    if (!ref) dtVcopy(nearest, pos);
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0.0f;
    ag->targetReplanTime = 0.0f;
    ag->nneis = 0;
    dtVcopy(ag->npos, nearest);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    a.hasRequested_ = false;
    // Resetting the corridor threw the path away, so the destination has to be sent anew.
    if (a.hasDestination_) a.destinationDirty_ = true;
}

// An agent's update reads the agent, its object's place and its crowd agent's position and
// velocities; in a crowd of a thousand, each of them is cold. The agent eight turns ahead is
// asked for, and for the one four turns ahead, come in by now, what it points at.
[[gnu::always_inline]] inline void Navigation::AskAhead(std::size_t i) const {
    constexpr std::size_t kLead = 4;
    if (i + 2 * kLead < agents_.size()) Prefetch<4>(agents_[i + 2 * kLead]);
    if (i + kLead >= agents_.size()) return;
    const NavAgent& next = *agents_[i + kLead];
    Prefetch(&next.gameObject());
    if (next.crowdIndex_ >= 0) Prefetch<2>(crowd_->getAgent(next.crowdIndex_)->npos);
}

void Navigation::Frame() {
    if (agents_.empty()) return;
    if (!EnsureCrowd()) {
        // Without a crowd agents stand still, but the straight distance to their destination is
        // kept current.
        for (NavAgent* a : agents_) {
            a->velocity_ = {};
            if (a->hasDestination_)
                a->remaining_ = Vec2::Distance(a->transform().Position(), a->destination_);
        }
        return;
    }
    const float dt = static_cast<float>(engine_.clock().delta);
    // All agents are brought up to date before the step, because each one steers by its
    // neighbours' places and velocities.
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        AskAhead(i);
        PreUpdate(*agents_[i]);
    }
    // With time stopped the crowd is not stepped, yet the passes around it still take up new
    // destinations and moved objects.
    if (dt > 0.0f) stepper_.Step(*crowd_, dt, CrowdStepper::CameraView(engine_), detourSeconds);
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        AskAhead(i);
        PostUpdate(*agents_[i], dt);
    }
}

void Navigation::PreUpdate(NavAgent& a) {
    if (a.crowdIndex_ < 0) AddToCrowd(a);
    if (a.crowdIndex_ < 0) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);

    // The body found last time stays the object's until it is destroyed.
    Rigidbody2D* rb = a.walkedBody_.Get();
    if (!rb && (rb = a.GetComponent<Rigidbody2D>())) a.walkedBody_ = rb;
    a.drivingBody_ = rb && rb->IsSimulated() && rb->BodyType() == RigidbodyType2D::Dynamic;
    if (rb) rb->SetWalkedByCrowd(WalkedByCrowd(a, rb));

    // Follow the object where something else moved it: code, or the physics
    // step pushing its body out of a wall's corner or away from the player.
    const Vec2 position = a.transform().Position();
    const float moved = Vec2::Distance(position, a.lastPosition_);
    if (moved > 1e-4f) {
        if (moved < kFollow && ag->state == DT_CROWDAGENT_STATE_WALKING) {
            float pos[3];
            NavMeshData::To3D(position, pos);
            ag->corridor.movePosition(pos, &mesh_->Query(), &mesh_->Filter());
            dtVcopy(ag->npos, ag->corridor.getPos());
        } else {
            Place(a, position);
        }
    }

    ApplyDestination(a);
    if (a.destinationDirty_ || !a.hasRequested_)
        a.remaining_ = a.hasDestination_ ? Vec2::Distance(position, a.destination_) : 0.0f;
    a.arrived_ = a.hasDestination_ && a.remaining_ <= ArrivalDistance(a.stoppingDistance);

    const bool halted = a.isStopped || a.arrived_ || !a.hasDestination_ || !(a.speed > 0.0f);
    dtCrowdAgentParams params;
    FillParams(params, a.radius, halted ? 0.0f : a.speed, a.acceleration, a.obstacleAvoidance);
    if (!SameParams(params, ag->params)) crowd_->updateAgentParameters(a.crowdIndex_, &params);
    if (a.velocityOverride_) {
        a.velocityOverride_ = false;
        dtVset(ag->vel, a.overrideVelocity_.x, 0, a.overrideVelocity_.y);
        dtVcopy(ag->nvel, ag->vel);
        dtVcopy(ag->dvel, ag->vel);
    }
    if (halted) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
}

void Navigation::ApplyDestination(NavAgent& a) {
    if (!a.destinationDirty_) return;
    const Sent sent = Send(*crowd_, a.crowdIndex_, *mesh_, a.destination_,
                           a.hasRequested_ ? &a.requestedTarget_ : nullptr);
    if (sent == Sent::Later) return;
    // A stretched path leaves requestedTarget_ alone, so drift adds up from the last planned
    // point: in steps of 0.3 the path stretches at 0.3, 0.6 and 0.9 and is planned anew at 1.2. A
    // point off the mesh clears the mark too and is not looked up each frame.
    a.destinationDirty_ = false;
    if (sent == Sent::Requested) {
        a.requestedTarget_ = a.destination_;
        a.hasRequested_ = true;
    }
}

Navigation::Sent Navigation::Send(dtCrowd& crowd, int index, const NavMeshData& mesh,
                                  Vec2 destination, const Vec2* requested) {
    dtCrowdAgent* ag = crowd.getEditableAgent(index);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING)
        return Sent::Later;  // tried again once on the mesh
    const bool near = requested && Vec2::Distance(destination, *requested) < kRetarget;
    float target[3];
    NavMeshData::To3D(destination, target);
    if (near && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        // A small move: stretch the path's end along the mesh.
        if (ag->corridor.moveTargetPosition(target, &mesh.Query(), &mesh.Filter()) &&
            Vec2::Distance(NavMeshData::To2D(ag->corridor.getTarget()), destination) < 0.05f) {
            // Reached only if the stretched end came within 0.05 of the destination; when an edge
            // held it back, a full request follows below. Detour replans towards targetPos and
            // targetRef, so they must follow the corridor.
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            ag->targetRef = ag->corridor.getLastPoly();
            return Sent::Stretched;
        }
    } else if (near && Pending(ag->targetState)) {
        return Sent::Later;  // the path on its way will do; stretched once it arrives
    }
    dtPolyRef ref = 0;
    float nearest[3];
    mesh.Query().findNearestPoly(target, kPlaceExtents, &mesh.Filter(), &ref, nearest);
    if (!ref) return Sent::OffMesh;
    crowd.requestMoveTarget(index, ref, nearest);
    return Sent::Requested;
}

float Navigation::Remaining(const NavAgent& a) const {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    if (!a.hasRequested_) return Vec2::Distance(NavMeshData::To2D(ag->npos), a.destination_);
    return PathLeft(*ag, a.destination_);
}

float Navigation::PathLeft(const dtCrowdAgent& ag, Vec2 destination) {
    if (ag.targetState == DT_CROWDAGENT_TARGET_NONE ||
        ag.targetState == DT_CROWDAGENT_TARGET_FAILED)
        return Vec2::Distance(NavMeshData::To2D(ag.npos),
                              destination);  // no path: as the crow flies
    float distance = 0.0f;
    Vec2 previous = NavMeshData::To2D(ag.npos);
    // From (0, 0) over corners (3, 0) and (3, 4) this gives 3 + 4 = 7. If the last corner is not
    // the path's end and that lies at (6, 4), the part below adds 3.
    for (int i = 0; i < ag.ncorners; ++i) {
        const Vec2 corner = NavMeshData::To2D(&ag.cornerVerts[i * 3]);
        distance += Vec2::Distance(previous, corner);
        previous = corner;
    }
    // The corners seen so far may stop short of the path's end.
    const bool complete =
        ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!complete) {
        // While a path is pending the corridor still ends at an older place, so the destination
        // itself is measured to.
        const Vec2 end = ag.targetState == DT_CROWDAGENT_TARGET_VALID
                             ? NavMeshData::To2D(ag.corridor.getTarget())
                             : destination;
        distance += Vec2::Distance(previous, end);
    }
    return distance;
}

void Navigation::PostUpdate(NavAgent& a, float dt) {
    if (a.crowdIndex_ < 0) return;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    if (!a.hasDestination_) {
        a.remaining_ = 0.0f;
    } else if (a.hasRequested_) {
        a.remaining_ = Remaining(a);
    }
    // Tested again after the step, so the agent stops in the frame it comes within range and not
    // one later.
    if (a.hasDestination_ && a.remaining_ <= ArrivalDistance(a.stoppingDistance)) {
        a.arrived_ = true;
        dtVset(ag->vel, 0, 0, 0);
    }
    const bool halted = a.isStopped || a.arrived_ || !a.hasDestination_ || !(a.speed > 0.0f);
    a.velocity_ = halted ? Vec2{} : NavMeshData::To2D(ag->vel);
    // A dynamic body keeps still by itself: the agent places it, and a shove
    // must not turn into a drift.
    if (a.drivingBody_)
        if (Rigidbody2D* rb = a.walkedBody_.Get()) rb->SetVelocity({});
    if (dt > 0.0f) {
        const Vec2 next = NavMeshData::To2D(ag->npos);
        Transform& t = a.transform();
        // Writes only a real change, so a standing agent leaves its transform alone.
        if (next != t.Position()) t.SetPosition(next);
    }
    // Read back from the transform rather than taken from the crowd, so rounding in the write is
    // not mistaken for an outside move next frame.
    a.lastPosition_ = a.transform().Position();
}

// --- The facade ---

bool NavMesh::IsBuilt() {
    return Engine::Current().GetSystem<Navigation>().Mesh() != nullptr;
}

bool NavMesh::SamplePosition(Vec2 point, float maxDistance, Vec2& onMesh) {
    const NavMeshData* mesh = Engine::Current().GetSystem<Navigation>().Mesh();
    // Without a mesh the answer is false and onMesh is left as it was.
    return mesh && mesh->SamplePosition(point, maxDistance, onMesh);
}

std::vector<Vec2> NavMesh::CalculatePath(Vec2 from, Vec2 to) {
    const NavMeshData* mesh = Engine::Current().GetSystem<Navigation>().Mesh();
    // An empty result means no mesh or no path. A path that stops short of `to` is returned like a
    // full one, so compare its last corner where that matters.
    return mesh ? mesh->CalculatePath(from, to) : std::vector<Vec2>{};
}

}  // namespace vb
