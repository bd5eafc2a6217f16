#pragma once
// A navigation mesh built with Recast from the floor cells of a scene's tile
// maps.
//
// The maps are a flat floor in 3D: world x is Recast's x, world y its z, and
// every floor or marking cell lies at height 0. Walls, low cover and empty
// cells are not walkable (nor is a floor cell under another map's wall),
// and the walkable area is shrunk by the agent radius so that an agent's
// middle never comes closer than that to a wall. Queries go through Detour.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Math.hpp"
#include "platform/TileMap.hpp"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace vb {

struct NavMeshBuildSettings {
    // How far agents keep from walls, in world units.
    float agentRadius = 0.3f;
    // Voxels along one cell's side (4 to 16); 0 picks the count that makes
    // the radius come out closest to a whole number of voxels.
    int voxelsPerCell = 0;

    bool operator==(const NavMeshBuildSettings&) const = default;
};

class NavMeshData {
public:
    // nullptr (and the reason in `error`) when the map has no floor left
    // after shrinking, or Recast fails.
    static std::unique_ptr<NavMeshData> Build(const TileMap& map,
                                              const NavMeshBuildSettings& settings,
                                              std::string* error = nullptr);
    static std::unique_ptr<NavMeshData> Build(std::span<const TileMap> maps,
                                              const NavMeshBuildSettings& settings,
                                              std::string* error = nullptr);
    // Why Recast cannot grid these maps, or "": its voxels must stay well above the floats'
    // precision where the maps lie (finer, Recast writes past its buffers), and the grid at
    // most kMaxGridSide voxels a side. The scene loader asks first, to name the file.
    static std::string GridProblem(std::span<const TileMap> maps,
                                   const NavMeshBuildSettings& settings);
    static constexpr int kMaxGridSide = 4096;
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh& Mesh() const { return *mesh_; }
    dtNavMeshQuery& Query() const { return *query_; }
    const dtQueryFilter& Filter() const { return *filter_; }
    const NavMeshBuildSettings& Settings() const { return settings_; }
    int PolygonCount() const;

    // The nearest point of the mesh within `maxDistance`, if there is one.
    bool SamplePosition(Vec2 point, float maxDistance, Vec2& onMesh) const;
    // The corners of the shortest path, start and end included; empty when
    // either end is off the mesh or no path joins them. `partial` tells that
    // the end could not be reached and the path stops at the closest point.
    std::vector<Vec2> CalculatePath(Vec2 from, Vec2 to, bool* partial = nullptr) const;

    static constexpr float kHeight = 0.0f;  // of the floor, in Detour's space
    static void To3D(Vec2 p, float* out) {
        out[0] = p.x;
        out[1] = kHeight;
        out[2] = p.y;
    }
    static Vec2 To2D(const float* p) { return {p[0], p[2]}; }

private:
    friend class NavMeshBuilder;
    NavMeshData() = default;

    NavMeshBuildSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
};

// The same build a stage at a time (Recast's steps, none of them long), for a mesh made
// ready over several frames: Step runs the next stage and says whether the build is over;
// Take runs what is left and hands over the mesh (nullptr and the reason, as Build).
class NavMeshBuilder {
public:
    NavMeshBuilder(std::span<const TileMap> maps, const NavMeshBuildSettings& settings);
    ~NavMeshBuilder();
    NavMeshBuilder(const NavMeshBuilder&) = delete;
    NavMeshBuilder& operator=(const NavMeshBuilder&) = delete;
    bool Step();
    std::unique_ptr<NavMeshData> Take(std::string* error = nullptr);
    const std::vector<TileMap>& Maps() const;
    const NavMeshBuildSettings& Settings() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace vb
