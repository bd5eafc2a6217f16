#pragma once
// The bare libraries' own cost for a crowd arena: a Box2D world and a Detour
// crowd with the arena's walls, bodies, shapes and agents, stepped the way
// the engine steps them and with no engine around them.
//
// Each frame, as the engine does: the physics steps the frame's time holds
// (fixed 1/50 s, 8 velocity and 3 position iterations), each body placed
// first where its agent stands; then every agent takes up where the step
// left its body and is sent to where the player's body stands now (the
// engine's own retargeting, Navigation::Send), the crowd is updated, and an
// agent whose path to the player is no longer than its stopping distance
// halts. Walkers never collide with each other (a filter group),
// as bodies walked by agents do in the engine; they do meet the walls and
// the player. Before each frame, untimed, every body and agent is put where
// its engine twin stands, at its twin's speed (Mirror): the crowds are the
// same in every frame. The crowd is stepped as the engine steps it, through
// the same CrowdStepper and the camera's view: when the engine steps a crowd
// of more than a few hundred in turns, so does the bare side. A walker has its twin's
// crowd index (both crowds are filled in the order the cops were made), so
// the same agents take the same turns.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/navigation/CrowdStepper.hpp"
#include "platform/navigation/NavAgent.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/physics/TileWallCollider2D.hpp"

namespace vb::bench {

class BareCrowd {
  public:
    // The arena's walls and mesh, its player and every object with an agent,
    // a body and a box, read where they stand now.
    template <class Arena>
    explicit BareCrowd(Arena& arena)
        : engine_(arena.engine), mesh_(*arena.engine.template GetSystem<Navigation>().Mesh()) {
        world_.SetAllowSleeping(false);
        MakeWalls(arena.map);
        GameObject& player = arena.player->gameObject();
        target_ = player.transform().Position();
        player_ = MakeBody(player, 0);
        playerSource_ = &player;
        std::vector<NavAgent*> agents;
        arena.engine.ForEachObject([&](GameObject& o) {
            if (auto* agent = o.GetComponent<NavAgent>();
                agent && o.GetComponent<BoxCollider2D>() && o.GetComponent<Rigidbody2D>())
                agents.push_back(agent);
        });
        int capacity = 64;  // as the engine's crowd grows
        while (capacity < static_cast<int>(agents.size())) capacity *= 2;
        crowd_->init(capacity, Navigation::kCrowdRadius, &mesh_.Mesh());
        stepper_.inTurns = arena.engine.template GetSystem<Navigation>().Stepper().inTurns;
        Navigation::ConfigureCrowd(*crowd_);
        for (NavAgent* agent : agents) AddWalker(*agent);
    }

    // Untimed, before each frame: the player and every walker stand where
    // their engine twins stand now, and each walker moves as fast as its
    // twin and runs or stands as it does. Both sides then do the libraries'
    // work for one and the same crowd, however a jam of a thousand piles up.
    // A walker's body follows its agent in the frame's own physics step, as
    // an engine body follows its agent's object: a long move of a body (a
    // cop stepped in turns moves eight frames' way at once) costs Box2D more
    // than a short one, and that cost belongs to the frame.
    void Mirror() {
        view_ = CrowdStepper::CameraView(engine_);
        Place(*player_, playerSource_->transform().Position());
        for (Walker& w : walkers_) {
            const Vec2 at = w.source->transform().Position();
            dtCrowdAgent* ag = crowd_->getEditableAgent(w.index);
            TakeUp(*ag, at);
            const Vec2 v = w.source->Velocity();
            dtVset(ag->vel, v.x, 0.0f, v.y);
            w.speed = w.source->isStopped ? 0.0f : w.source->speed;
        }
    }

    void Frame(float dt) {
        using Clock = std::chrono::steady_clock;
        accumulated_ += dt;
        while (accumulated_ >= kStep - 1e-6f) {
            accumulated_ -= kStep;
            for (Walker& w : walkers_) {
                const b2Vec2 at{w.agent->npos[0], w.agent->npos[2]};
                if (!(at == w.body->GetPosition())) w.body->SetTransform(at, 0.0f);
                w.body->SetLinearVelocity({0.0f, 0.0f});
            }
            player_->SetLinearVelocity({0.0f, 0.0f});
            const auto start = Clock::now();
            world_.Step(kStep, 8, 3);
            box2dSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        for (Walker& w : walkers_) Follow(w);
        stepper_.Step(*crowd_, dt, view_, &detourSeconds);
        for (Walker& w : walkers_) Measure(w);
    }

    double box2dSeconds = 0.0;
    double detourSeconds = 0.0;

  private:
    static constexpr float kStep = 0.02f;
    struct Walker {
        b2Body* body;
        int index;
        const dtCrowdAgent* agent;
        dtCrowdAgentParams params;
        const NavAgent* source;  // its twin in the engine's arena
        float speed;
        float stopping;
        Vec2 destination;  // where the player stands, as the walker last saw it
        bool dirty;        // the destination moved and is not yet sent
        Vec2 requested;    // the destination of the path last asked for
        float left;        // how far it still has to go along its path
    };
    struct CrowdFree {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };

    void MakeWalls(const TileMap& map) {
        b2BodyDef def;
        b2Body* walls = world_.CreateBody(&def);
        for (const TileWallGroup& group : MergeWallCells(map))
            for (const TileWallCollider2D::Box& box :
                 TileWallCollider2D::BoxesOf(map, group.rects)) {
                b2PolygonShape shape;
                shape.SetAsBox(box.size.x * 0.5f, box.size.y * 0.5f, {box.center.x, box.center.y},
                               0.0f);
                b2FixtureDef fixture;
                fixture.shape = &shape;
                fixture.friction = 0.4f;
                walls->CreateFixture(&fixture);
            }
    }

    // A dynamic body with the object's box, mass and drag; `group` -1 keeps
    // walkers off each other.
    b2Body* MakeBody(GameObject& o, int group) {
        const auto& rb = *o.GetComponent<Rigidbody2D>();
        const auto& box = *o.GetComponent<BoxCollider2D>();
        b2BodyDef def;
        def.type = b2_dynamicBody;
        const Vec2 p = o.transform().Position();
        def.position.Set(p.x, p.y);
        def.fixedRotation = true;
        def.linearDamping = rb.LinearDrag();
        def.angularDamping = rb.AngularDrag();
        b2Body* body = world_.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(box.Size().x * 0.5f, box.Size().y * 0.5f, {box.Offset().x, box.Offset().y},
                       0.0f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = box.Friction();
        fixture.filter.groupIndex = static_cast<decltype(fixture.filter.groupIndex)>(group);
        body->CreateFixture(&fixture);
        b2MassData mass;
        body->GetMassData(&mass);
        mass.I *= rb.Mass() / mass.mass;
        mass.mass = rb.Mass();
        body->SetMassData(&mass);
        return body;
    }

    void AddWalker(NavAgent& agent) {
        Walker w{};
        w.body = MakeBody(agent.gameObject(), -1);
        w.source = &agent;
        w.speed = agent.speed;
        w.stopping = agent.stoppingDistance;
        w.destination = w.requested = target_;
        w.dirty = false;
        w.left = Vec2::Distance(agent.transform().Position(), target_);
        Navigation::FillParams(w.params, agent.radius, w.speed, agent.acceleration,
                               agent.obstacleAvoidance);
        float pos[3], target[3], nearest[3];
        NavMeshData::To3D(agent.transform().Position(), pos);
        NavMeshData::To3D(target_, target);
        w.index = crowd_->addAgent(pos, &w.params);
        if (w.index < 0) return;
        w.agent = crowd_->getAgent(w.index);
        const float extents[3] = {3.0f, 1.0f, 3.0f};
        dtPolyRef ref = 0;
        mesh_.Query().findNearestPoly(target, extents, &mesh_.Filter(), &ref, nearest);
        crowd_->requestMoveTarget(w.index, ref, nearest);
        walkers_.push_back(w);
    }

    // Takes up where the physics step left the body, turns to where the
    // player stands now, and halts near them.
    void Follow(Walker& w) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(w.index);
        TakeUp(*ag, {w.body->GetPosition().x, w.body->GetPosition().y});
        const Vec2 player{player_->GetPosition().x, player_->GetPosition().y};
        if (Vec2::Distance(player, w.destination) > 1e-4f) {
            w.destination = player;
            w.dirty = true;
        }
        if (w.dirty) {
            const auto sent =
                Navigation::Send(*crowd_, w.index, mesh_, w.destination, &w.requested);
            w.dirty = sent == Navigation::Sent::Later;
            if (sent == Navigation::Sent::Requested) w.requested = w.destination;
        }
        if (w.dirty) w.left = Vec2::Distance(NavMeshData::To2D(ag->npos), w.destination);
        const bool arrived = w.left <= Navigation::ArrivalDistance(w.stopping);
        const float speed = arrived ? 0.0f : w.speed;
        if (w.params.maxSpeed != speed) {
            w.params.maxSpeed = speed;
            crowd_->updateAgentParameters(w.index, &w.params);
        }
        if (arrived) {
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
            dtVset(ag->dvel, 0, 0, 0);
        }
    }

    static void Place(b2Body& body, Vec2 at) {
        if (body.GetPosition().x != at.x || body.GetPosition().y != at.y)
            body.SetTransform({at.x, at.y}, 0.0f);
    }

    // The agent slides along the mesh to where its body stands.
    void TakeUp(dtCrowdAgent& ag, Vec2 at) {
        if (std::fabs(at.x - ag.npos[0]) + std::fabs(at.y - ag.npos[2]) <= 1e-4f) return;
        float pos[3];
        NavMeshData::To3D(at, pos);
        ag.corridor.movePosition(pos, &mesh_.Query(), &mesh_.Filter());
        dtVcopy(ag.npos, ag.corridor.getPos());
    }

    // How far the walker still has to go along its path; one that has
    // arrived halts at once.
    void Measure(Walker& w) {
        w.left = Navigation::PathLeft(*w.agent, w.destination);
        if (w.left <= Navigation::ArrivalDistance(w.stopping))
            dtVset(crowd_->getEditableAgent(w.index)->vel, 0, 0, 0);
    }

    Engine& engine_;
    const NavMeshData& mesh_;
    b2World world_{b2Vec2(0.0f, 0.0f)};
    std::unique_ptr<dtCrowd, CrowdFree> crowd_{dtAllocCrowd()};
    b2Body* player_ = nullptr;
    const GameObject* playerSource_ = nullptr;
    Vec2 target_{};
    std::vector<Walker> walkers_;
    float accumulated_ = 0.0f;
    CrowdStepper stepper_;
    std::optional<CrowdView> view_;  // the engine camera's, as it stood after the engine's frame
};

}  // namespace vb::bench
