#pragma once
// An ASCII tile map kept as a grid: the level's walls, low cover, floor and
// floor markings, written once in the scene file and turned into colliders,
// the navigation mesh and the tiles drawn beneath everything. A scene may
// hold several maps (a building and its yard, or a layer of desks laid over
// a floor); they share the world's coordinates.
//
// Row 0 is the top row. `origin` is the world position of the top-left
// corner of cell (0, 0); cells are `cellSize` units square and grow right
// (+x) and down (-y).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.hpp"

namespace vb {

struct TileKind {
    // Wall: blocks walking and everything that flies. Cover: a low obstacle
    // (a desk, a counter) that blocks walking but not what flies over it; its
    // layer says what passes. Floor: walkable. Marking: walkable floor drawn
    // with its own look (stripes, a carpet). Only walls and cover get bodies.
    enum class Role { Empty, Floor, Wall, Cover, Marking };
    TileKind() = default;
    TileKind(Role role, std::string tag, std::string layer, std::string look = {},
             float trigger = -1.0f)
        : role(role), tag(std::move(tag)), layer(std::move(layer)), look(std::move(look)),
          trigger(trigger) {}

    Role role = Role::Empty;
    std::string tag;    // tag of the objects made for these cells, and their look
    std::string layer;  // layer name of those objects
    std::string look;   // the sprite look its cells are drawn with, when not the tag's
    // With 0 or more, wall and cover cells also get a trigger area that much
    // wider all round, on the "IgnoreRaycast" layer and with the same tag:
    // what crosses them (a bomb over a low wall) knows before it touches.
    float trigger = -1.0f;

    bool operator==(const TileKind&) const = default;
};

struct TileMap {
    // Sides beyond this are refused when a scene is read. The bank entry is
    // 56 x 36 cells; 256 leaves room for floors several times its size while
    // the navigation mesh (up to 2560 voxels a side) and the worst case for
    // colliders (a checkerboard, 32,768 boxes) still build in moments. A
    // bigger level is several maps.
    static constexpr int kMaxSide = 256;
    // A map lies within kMaxReach world units of the world's middle, far
    // edges included, with cells of kMinCellSize to kMaxCellSize: further
    // out, floats are too coarse for the physics and the navigation mesh.
    static constexpr float kMaxReach = kWorldReach;
    static constexpr float kMaxCellSize = 16.0f;
    // Finer cells give the navigation mesh voxels the builder cannot grid.
    static constexpr float kMinCellSize = 1.0f / 16.0f;

    std::string name;  // "" for a scene's "tilemap"; overlays replace a map by its name
    float cellSize = 1.0f;
    Vec2 origin{};
    std::vector<std::string> rows;    // all the same width
    std::map<char, TileKind> legend;  // characters not in it are empty

    bool operator==(const TileMap&) const = default;

    int Width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
    int Height() const { return static_cast<int>(rows.size()); }
    char At(int col, int row) const {
        if (row < 0 || row >= Height() || col < 0 || col >= Width()) return ' ';
        return rows[row][col];
    }
    TileKind::Role RoleAt(int col, int row) const {
        auto it = legend.find(At(col, row));
        return it == legend.end() ? TileKind::Role::Empty : it->second.role;
    }
    bool IsWall(int col, int row) const { return RoleAt(col, row) == TileKind::Role::Wall; }
    bool IsCover(int col, int row) const { return RoleAt(col, row) == TileKind::Role::Cover; }
    // Walls and cover: the cells that get colliders and stop walking.
    bool IsSolid(int col, int row) const {
        const TileKind::Role r = RoleAt(col, row);
        return r == TileKind::Role::Wall || r == TileKind::Role::Cover;
    }
    bool IsWalkable(int col, int row) const {
        const TileKind::Role r = RoleAt(col, row);
        return r == TileKind::Role::Floor || r == TileKind::Role::Marking;
    }
    Vec2 CellCenter(int col, int row) const {
        return origin + Vec2{(col + 0.5f) * cellSize, -(row + 0.5f) * cellSize};
    }
    // The cell that holds a world point (may lie outside the map).
    void CellAt(Vec2 world, int& col, int& row) const {
        const Vec2 d = world - origin;
        col = static_cast<int>(std::floor(d.x / cellSize));
        row = static_cast<int>(std::floor(-d.y / cellSize));
    }
};

}  // namespace vb
