#pragma once
// Navigation: the mesh of the active scene and the agents that walk it.
//
// When a scene with a tile map is built, its floor becomes the navigation
// mesh (settings from a NavMeshSettings component in the scene, if any); a
// scene without one has no mesh and its agents stand still. Agents are
// stepped together once a frame, after every component's OnFrame, with the
// scaled frame time, so nothing walks while the clock is paused. Steering,
// avoidance and path following are Detour's crowd; NavAgent.hpp says what
// an agent does. A crowd of more than a few hundred may step the agents out of
// the camera's sight in turns (CrowdStepper.hpp; off unless switched on).
#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/navigation/CrowdStepper.hpp"
#include "platform/navigation/NavMeshData.hpp"

class dtCrowd;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace vb {

class NavAgent;

class Navigation final : public System {
  public:
    explicit Navigation(Engine& engine);
    ~Navigation() override;

    void SceneBuilt(Scene& scene) override;
    // A scene prepared ahead gets its mesh built a stage at a time (NavMeshBuilder).
    void MakeReady(Scene& scene, ScenePreparation& needs) override;
    void Frame() override;
    // The mesh settings a scene asks for (its NavMeshSettings, if it has one).
    static NavMeshBuildSettings SettingsOf(const Scene& scene);

    // Builds the mesh from a tile map now (scenes do it when built); false,
    // and no mesh, when nothing walkable comes out.
    bool Build(const TileMap& map, const NavMeshBuildSettings& settings = {});
    void Clear();
    const NavMeshData* Mesh() const { return mesh_.get(); }
    // How the last frame stepped the crowd.
    const CrowdStepper& Stepper() const { return stepper_; }
    // Steps a crowd of more than a few hundred in turns (CrowdStepper.hpp); off by default.
    void SetStepInTurns(bool inTurns) { stepper_.inTurns = inTurns; }
    // While set, the seconds spent inside Detour's crowd update are added
    // here (the crowd benchmarks tell the library's share of a frame from ours).
    double* detourSeconds = nullptr;

    // How agents are set up in the crowd; shared with the benchmark's bare
    // Detour baseline so that both do the same work.
    static void ConfigureCrowd(dtCrowd& crowd);
    static void FillParams(dtCrowdAgentParams& params, float radius, float speed,
                           float acceleration, bool avoidance);
    static constexpr float kCrowdRadius = 1.0f;  // the largest radius the crowd plans for
    // How far a walking agent still has to go to `destination` along the path
    // it has: through its corners, then straight on to the path's end (with
    // no path, straight there).
    static float PathLeft(const dtCrowdAgent& agent, Vec2 destination);
    // Within this of its destination, an agent with `stoppingDistance` has arrived.
    static float ArrivalDistance(float stoppingDistance) {
        return std::max(stoppingDistance, kArrive);
    }
    // Sends crowd agent `index` to `destination`. A destination within a
    // little of `requested` (the one last asked for, if any) stretches the
    // path's end along the mesh; one farther off asks for a new path.
    enum class Sent {
        Later,      // not now: off the mesh for the moment, or the path asked for is on its way
        Stretched,  // the path's end moved
        Requested,  // a new path asked for
        OffMesh,    // nowhere near the mesh: the agent cannot go there
    };
    static Sent Send(dtCrowd& crowd, int index, const NavMeshData& mesh, Vec2 destination,
                     const Vec2* requested);

  private:
    static constexpr float kArrive = 0.01f;  // how close counts as there when stoppingDistance is 0

    friend class NavAgent;
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    void DropCrowd();
    void Remember(std::span<const TileMap> maps, const NavMeshBuildSettings& settings);
    bool EnsureCrowd();
    void AddToCrowd(NavAgent& agent);
    void Place(NavAgent& agent, Vec2 position);
    void PreUpdate(NavAgent& agent);
    void PostUpdate(NavAgent& agent, float dt);
    void AskAhead(std::size_t agent) const;
    void ApplyDestination(NavAgent& agent);
    float Remaining(const NavAgent& agent) const;

    std::unique_ptr<NavMeshData> mesh_;
    std::shared_ptr<NavMeshBuilder> prepared_;  // the mesh of a scene prepared ahead
    // What mesh_ was built from. A scene loaded again with the same maps (the death row
    // after every death) keeps the mesh instead of building it anew.
    std::vector<TileMap> meshMaps_;
    NavMeshBuildSettings meshSettings_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int capacity_ = 0;
    float crowdRadius_ = 0.0f;
    std::vector<NavAgent*> agents_;
    CrowdStepper stepper_;
};

// The active engine's mesh, for code that asks about places.
class NavMesh {
  public:
    static bool IsBuilt();
    static bool SamplePosition(Vec2 point, float maxDistance, Vec2& onMesh);
    static std::vector<Vec2> CalculatePath(Vec2 from, Vec2 to);
};

}  // namespace vb
