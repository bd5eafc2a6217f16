/*
 * Builds a walkable mesh from tile maps with Recast, loads it into Detour and answers point and
 * path queries on it. NavMeshBuilder keeps its work in State and does one stage per Step: Setup
 * turns the maps into triangles and a configuration, the Recast stages refine these into polygons,
 * and State::Detour makes the finished NavMeshData. The stages must run in order, as each uses
 * what the one before left in State; the first failure ends the build and keeps its reason. Maps
 * lie in the x-y plane, which becomes Recast's x-z plane with its y as up.
 */
#include "platform/navigation/NavMeshData.hpp"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "platform/physics/TileWallCollider2D.hpp"

namespace vb {
namespace {

// Polygon flag that Detour() sets on floor and the query filter asks for; a polygon without it is
// invisible to the queries.
constexpr unsigned short kWalkable = 1;
constexpr float kVoxelHeight = 0.2f;
// How many nodes one path search may open. When they run out, Detour returns the path to the
// polygon that came nearest, which CalculatePath reports as partial.
constexpr int kMaxQueryNodes = 4096;

// Lets unique_ptr release Recast's objects with their own free functions, whichever stage a build
// stops at.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;

// Voxels per cell: the count for which the radius in whole voxels comes
// closest to the asked radius (the fewer voxels the better on a tie).
int VoxelsPerCell(float cellSize, float radius) {
    int best = 4;
    float bestError = 1e9f;
    // For a cell of 1 and a radius of 0.3, n = 4 rounds up to 2 voxels of 0.25, which is 0.5; n =
    // 6 gives 0.333, and n = 10 gives 3 voxels of 0.1, an exact fit, so 10 wins. For a radius of
    // 0.5, n = 4 already fits and later ties do not replace it.
    for (int n = 4; n <= 10; ++n) {
        const float voxel = cellSize / n;
        // The small subtraction keeps a quotient such as 3.0000001 from rounding up to 4 voxels.
        // Setup computes walkableRadius in the same way, and the two have to agree for this choice
        // to hold.
        const float error = std::ceil(radius / voxel - 1e-4f) * voxel - radius;
        if (error < bestError - 1e-6f) {
            best = n;
            bestError = error;
        }
    }
    return best;
}

// What the build grids: the finest map's cells, every map's bounds, the voxels per cell.
struct Grid {
    float cell = 1.0f;
    Vec2 lo, hi;
    int perCell = 4;
    float voxel() const { return cell / static_cast<float>(perCell); }
};

// Needs at least one map, since it starts from the front one. A map's origin is its top left
// corner: with origin (0, 0) and 10 by 5 cells of size 1, the bounds run from (0, -5) to (10, 0).
Grid GridOf(std::span<const TileMap> maps, const NavMeshBuildSettings& settings) {
    Grid g;
    g.cell = maps.front().cellSize;
    g.lo = g.hi = maps.front().origin;
    for (const TileMap& map : maps) {
        g.cell = std::min(g.cell, map.cellSize);
        g.lo.x = std::min(g.lo.x, map.origin.x);
        g.lo.y = std::min(g.lo.y, map.origin.y - map.Height() * map.cellSize);
        g.hi.x = std::max(g.hi.x, map.origin.x + map.Width() * map.cellSize);
        g.hi.y = std::max(g.hi.y, map.origin.y);
    }
    const float radius = std::max(settings.agentRadius, 0.0f);
    // A count given in the settings is held between 4 and 16; zero or less leaves the choice to
    // VoxelsPerCell.
    g.perCell = settings.voxelsPerCell > 0 ? std::clamp(settings.voxelsPerCell, 4, 16)
                                           : VoxelsPerCell(g.cell, radius);
    return g;
}

std::string Units(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

// Says why these maps cannot be gridded, or returns an empty string when they can. It only does
// arithmetic on the maps' bounds, so it can be asked before a build; Setup asks it again as its
// first step.
std::string NavMeshData::GridProblem(std::span<const TileMap> maps,
                                     const NavMeshBuildSettings& settings) {
    if (maps.empty()) return "there is no tile map";
    const Grid g = GridOf(maps, settings);
    const float voxel = g.voxel();
    // Recast overran its buffers with voxels below half the floats' step; eight steps leave
    // room to spare.
    const float reach = std::max({std::fabs(g.lo.x), std::fabs(g.lo.y), std::fabs(g.hi.x),
                                  std::fabs(g.hi.y), 1.0f});
    // The gap between reach and the next larger float. Near 1000 it is about 0.00006, so a voxel
    // of 0.1 passes easily; near 1000000 it is 0.0625, eight of them make 0.5, and the same voxel
    // is refused.
    const float step = std::nextafter(reach, 2 * reach) - reach;
    // Written as a negated comparison so that a NaN voxel is refused too, as are NaN sizes below.
    if (!(voxel >= 8 * step))
        return "the navigation mesh's voxels of " + Units(voxel) +
               " units are too fine for maps that reach " + Units(reach) +
               " units from the world's middle (larger cells, or maps nearer the middle)";
    // Counted in double, so that a huge extent can be compared with the limit before anything is
    // turned into an int.
    const double width = std::ceil((static_cast<double>(g.hi.x) - g.lo.x) / voxel);
    const double height = std::ceil((static_cast<double>(g.hi.y) - g.lo.y) / voxel);
    if (!(width >= 1 && height >= 1))
        return "the tile maps cover no ground for the navigation mesh";
    if (width > kMaxGridSide || height > kMaxGridSide)
        return "the navigation mesh over the tile maps would be " + Units(width) + " by " +
               Units(height) + " voxels, above " + std::to_string(kMaxGridSide) +
               " a side (maps nearer each other, or larger cells)";
    return {};
}

NavMeshData::~NavMeshData() {
    // The query points into the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMeshData> NavMeshData::Build(const TileMap& map,
                                                const NavMeshBuildSettings& settings,
                                                std::string* error) {
    // The span over a single map only has to last for this call, because the builder copies the
    // maps.
    return Build(std::span<const TileMap>(&map, 1), settings, error);
}

std::unique_ptr<NavMeshData> NavMeshData::Build(std::span<const TileMap> maps,
                                                const NavMeshBuildSettings& settings,
                                                std::string* error) {
    NavMeshBuilder builder(maps, settings);
    return builder.Take(error);
}

// Everything a build carries from one Step to the next. It owns copies of the maps and settings,
// so the caller's may change or go away between steps.
struct NavMeshBuilder::State {
    std::vector<TileMap> maps;
    NavMeshBuildSettings settings;
    int stage = 0;
    bool failed = false;
    std::string error;
    std::unique_ptr<NavMeshData> result;

    float radius = 0;
    int perCell = 0;
    rcConfig cfg{};
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<std::pair<Vec2, Vec2>> solids;
    rcContext ctx{false};
    Heightfield solid{rcAllocHeightfield()};
    Compact chf{rcAllocCompactHeightfield()};
    Contours cset{rcAllocContourSet()};
    PolyMesh pmesh{rcAllocPolyMesh()};

    // Returns false so that a stage can record its reason and leave in one statement.
    bool Fail(const std::string& why) {
        failed = true;
        error = why;
        return false;
    }
    bool Setup();
    bool Detour();
};

// Checks the input, then prepares the configuration, the floor triangles and the boxes to cut out.
// Nothing is rasterised yet, so unusable maps fail here with a reason of their own.
bool NavMeshBuilder::State::Setup() {
    if (const std::string problem = NavMeshData::GridProblem(maps, settings); !problem.empty())
        return Fail(problem);
    std::vector<std::vector<TileRect>> floors;
    bool anyFloor = false;
    for (const TileMap& map : maps) {
        floors.push_back(MergeFloorCells(map));
        anyFloor = anyFloor || !floors.back().empty();
    }
    // One map with floor is enough; the others may be bare.
    if (!anyFloor) return Fail("the tile map has no floor");
    // The finest map sets the voxels; every map's bounds join in one field.
    const Grid grid = GridOf(maps, settings);
    const Vec2 lo = grid.lo, hi = grid.hi;
    radius = std::max(settings.agentRadius, 0.0f);
    perCell = grid.perCell;

    cfg.cs = grid.voxel();
    cfg.ch = kVoxelHeight;
    cfg.walkableSlopeAngle = 45.0f;
    cfg.walkableHeight = 2;
    cfg.walkableClimb = 1;
    // Erosion works in whole voxels, so the radius is rounded up: 0.3 with voxels of 0.1 gives 3,
    // and 0.3 with voxels of 0.25 gives 2, which keeps agents 0.5 from walls.
    cfg.walkableRadius = static_cast<int>(std::ceil(radius / cfg.cs - 1e-4f));
    // Zero means that long border edges are not split. The simplification error below is in
    // voxels, so outlines may stray half a voxel from the true edge.
    cfg.maxEdgeLen = 0;
    cfg.maxSimplificationError = 0.5f;
    // Both areas count voxels: isolated regions under 4 are dropped, and regions under 64 are
    // merged into a neighbour where possible.
    cfg.minRegionArea = 4;
    cfg.mergeRegionArea = 64;
    // Detour cannot load polygons with more corners than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Row 0 is the top row and rows grow down, towards -y.
    cfg.bmin[0] = lo.x;
    // The vertical range is a thin slab from -1 to 1, ten layers of kVoxelHeight, as the ground is
    // flat.
    cfg.bmin[1] = -1.0f;
    cfg.bmin[2] = lo.y;
    cfg.bmax[0] = hi.x;
    cfg.bmax[1] = 1.0f;
    cfg.bmax[2] = hi.y;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Two triangles per floor rectangle, pulled in a hair so that a cell's
    // edge on a voxel boundary does not spill into the wall's voxels.
    const float inset = cfg.cs * 0.01f;
    // Gives a rectangle's lower left corner a and upper right corner b. For origin y 0, cell size
    // 1, row 2 and height 1, a.y is just above -3 and b.y just below -2.
    const auto bounds = [&](const TileMap& map, const TileRect& r, Vec2& a, Vec2& b) {
        a = {map.origin.x + r.col * map.cellSize + inset,
             map.origin.y - (r.row + r.height) * map.cellSize + inset};
        b = {map.origin.x + (r.col + r.width) * map.cellSize - inset,
             map.origin.y - r.row * map.cellSize - inset};
    };
    for (std::size_t m = 0; m < maps.size(); ++m)
        for (const TileRect& r : floors[m]) {
            Vec2 a, b;
            bounds(maps[m], r, a, b);
            // Index of this rectangle's first corner; verts holds three floats per corner.
            const int base = static_cast<int>(verts.size() / 3);
            for (const Vec2 p : {a, Vec2{b.x, a.y}, b, Vec2{a.x, b.y}})
                verts.insert(verts.end(), {p.x, NavMeshData::kHeight, p.y});
            // This order of corners makes both triangles face up, along Recast's y.
            tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    // With several maps, one map's walls and cover may stand on another's
    // floor: those voxels are cut out before the radius shrinks the rest.
    if (maps.size() > 1)
        for (const TileMap& map : maps)
            for (const TileWallGroup& group : MergeWallCells(map))
                for (const TileRect& r : group.rects) {
                    Vec2 a, b;
                    bounds(map, r, a, b);
                    solids.emplace_back(a, b);
                }
    // The floor is level, so its triangles are marked walkable outright, with no slope test.
    areas.assign(tris.size() / 3, RC_WALKABLE_AREA);
    // The allocations happen when State is made; checked here once, they can be dereferenced in
    // the later stages.
    if (!solid || !chf || !cset || !pmesh) return Fail("Recast could not build the mesh");
    return true;
}

// Hands Recast's polygons to Detour and makes the query on them. result is set only at the very
// end, so a failure on the way leaves it null and frees the half-made object.
bool NavMeshBuilder::State::Detour() {
    // Rooms and corridors narrower than about twice the radius vanish in the erosion, so a map
    // with floor can still end up here.
    if (pmesh->npolys == 0) return Fail("no floor is left once shrunk by the agent radius");
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    // Detour takes these in world units, not in voxels: 2 * 0.2 = 0.4.
    params.walkableHeight = cfg.walkableHeight * cfg.ch;
    // The asked radius, not the one rounded to voxels.
    params.walkableRadius = radius;
    params.walkableClimb = cfg.walkableClimb * cfg.ch;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree of bounding boxes lets Detour find the polygons near a point without testing each
    // one.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return Fail("Detour could not take the mesh (too many vertices?)");

    std::unique_ptr<NavMeshData> nav(new NavMeshData());
    nav->settings_ = settings;
    // Stores the values the build really used: the radius with negatives raised to 0, and the
    // voxel count chosen for it.
    nav->settings_.agentRadius = radius;
    nav->settings_.voxelsPerCell = perCell;
    nav->mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns data once init succeeds; until then it belongs to this
    // function, which is why the failure branch frees it.
    if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail("Detour could not load the mesh");
    }
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, kMaxQueryNodes)))
        return Fail("Detour could not make a query");
    nav->filter_ = std::make_unique<dtQueryFilter>();
    nav->filter_->setIncludeFlags(kWalkable);
    result = std::move(nav);
    return true;
}

NavMeshBuilder::NavMeshBuilder(std::span<const TileMap> maps, const NavMeshBuildSettings& settings)
    : s_(std::make_unique<State>()) {
    s_->maps.assign(maps.begin(), maps.end());
    s_->settings = settings;
}

NavMeshBuilder::~NavMeshBuilder() = default;

const std::vector<TileMap>& NavMeshBuilder::Maps() const { return s_->maps; }
const NavMeshBuildSettings& NavMeshBuilder::Settings() const { return s_->settings; }

// Runs one stage and returns true when the build is over, successful or not, so a caller may
// spread the stages over several frames. Further calls after that change nothing.
bool NavMeshBuilder::Step() {
    State& s = *s_;
    if (s.failed || s.stage > 8) return true;
    rcConfig& cfg = s.cfg;
    rcContext* ctx = &s.ctx;
    bool ok = true;
    switch (s.stage) {
        case 0:
            ok = s.maps.empty() ? s.Fail("the tile map has no floor") : s.Setup();
            break;
        case 1:
            ok = rcCreateHeightfield(ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch) &&
                 rcRasterizeTriangles(ctx, s.verts.data(), static_cast<int>(s.verts.size() / 3),
                                      s.tris.data(), s.areas.data(),
                                      static_cast<int>(s.areas.size()), *s.solid, cfg.walkableClimb);
            break;
        case 2:
            ok = rcBuildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid,
                                           *s.chf);
            // Done on the compact field because areas can still be changed there, and before stage
            // 3 so that the erosion also keeps its distance from these boxes.
            if (ok)
                for (const auto& [a, b] : s.solids) {
                    const float bmin[3] = {a.x, -1.0f, a.y};
                    const float bmax[3] = {b.x, 1.0f, b.y};
                    rcMarkBoxArea(ctx, bmin, bmax, RC_NULL_AREA, *s.chf);
                }
            // The compact field has taken over what is needed, so this memory goes before the next
            // stages allocate theirs.
            s.solid.reset();
            break;
        case 3:
            ok = rcErodeWalkableArea(ctx, cfg.walkableRadius, *s.chf);
            break;
        case 4:
            // The watershed partitioning of the next stage grows its regions from these distances
            // and cannot run without them.
            ok = rcBuildDistanceField(ctx, *s.chf);
            break;
        case 5:
            // The border size is 0 because the whole ground is a single tile with no neighbours to
            // match.
            ok = rcBuildRegions(ctx, *s.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case 6:
            ok = rcBuildContours(ctx, *s.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.cset);
            break;
        case 7:
            ok = rcBuildPolyMesh(ctx, *s.cset, cfg.maxVertsPerPoly, *s.pmesh);
            break;
        case 8:
            // Its result is not needed in ok: a failure has already set failed and a reason.
            s.Detour();
            break;
    }
    // Recast's calls only return false, so they get a general reason; one that Setup recorded is
    // kept.
    if (!ok && !s.failed) s.Fail("Recast could not build the mesh");
    ++s.stage;
    return s.failed || s.stage > 8;
}

// Runs whatever stages are left, so it works both straight after construction and after some
// Steps. The mesh is moved out: a second call returns null without writing an error.
std::unique_ptr<NavMeshData> NavMeshBuilder::Take(std::string* error) {
    while (!Step()) {
    }
    if (s_->failed) {
        if (error) *error = s_->error;
        return nullptr;
    }
    return std::move(s_->result);
}

int NavMeshData::PolygonCount() const {
    // The build makes a one-tile mesh, so tile 0 holds all the polygons. The cast to const selects
    // Detour's public getTile.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

// Finds the mesh point nearest to a point within maxDistance; onMesh is left untouched when the
// result is false.
bool NavMeshData::SamplePosition(Vec2 point, float maxDistance, Vec2& onMesh) const {
    float center[3];
    To3D(point, center);
    const float extents[3] = {maxDistance, 1.0f, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour can succeed without finding a polygon, and then ref stays 0.
    if (dtStatusFailed(query_->findNearestPoly(center, extents, filter_.get(), &ref, nearest)) || !ref)
        return false;
    const Vec2 found = To2D(nearest);
    // The search covers a box, whose corners lie farther away than maxDistance: with 1, a hit 0.9
    // off on both axes is 1.27 away and is refused.
    if (Vec2::Distance(found, point) > maxDistance) return false;
    onMesh = found;
    return true;
}

// Returns the corners of the shortest walk, with its start and end points, or nothing when either
// point has no mesh close by. partial is written only when a path is found, so the caller should
// set it beforehand.
std::vector<Vec2> NavMeshData::CalculatePath(Vec2 from, Vec2 to, bool* partial) const {
    constexpr int kMaxPolys = 512;
    std::vector<Vec2> corners;
    float start[3], end[3], startOn[3], endOn[3];
    To3D(from, start);
    To3D(to, end);
    // Either point may lie up to 2 units off the mesh along each axis and is moved onto it.
    const float extents[3] = {2.0f, 1.0f, 2.0f};
    dtPolyRef startRef = 0, endRef = 0;
    query_->findNearestPoly(start, extents, filter_.get(), &startRef, startOn);
    query_->findNearestPoly(end, extents, filter_.get(), &endRef, endOn);
    if (!startRef || !endRef) return corners;
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, startOn, endOn, filter_.get(), polys, &count, kMaxPolys);
    if (dtStatusFailed(status) || count == 0) return corners;
    float endPoint[3];
    dtVcopy(endPoint, endOn);
    // Detour also succeeds when the goal is cut off or the path outgrows kMaxPolys; the last
    // polygon then is not the goal's.
    const bool reached = polys[count - 1] == endRef;
    // The walk then ends at the point of the last polygon nearest to the goal, since
    // findStraightPath needs an end that lies on the corridor.
    if (!reached) query_->closestPointOnPoly(polys[count - 1], endOn, endPoint, nullptr);
    if (partial) *partial = !reached;
    float straight[kMaxPolys * 3];
    int straightCount = 0;
    // Pulls the corridor of polygons tight into a line that bends only at corners; each point
    // takes three floats in straight.
    query_->findStraightPath(startOn, endPoint, polys, count, straight, nullptr, nullptr,
                             &straightCount, kMaxPolys);
    for (int i = 0; i < straightCount; ++i) corners.push_back(To2D(&straight[i * 3]));
    return corners;
}

}  // namespace vb
