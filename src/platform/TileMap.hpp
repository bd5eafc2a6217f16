#pragma once
// An ASCII tile map kept as a grid: the level's walls and floor, written once
// in the scene file and turned into wall colliders and the navigation mesh.
//
// Row 0 is the top row. `origin` is the world position of the top-left
// corner of cell (0, 0); cells are `cellSize` units square and grow right
// (+x) and down (-y).
#include <map>
#include <string>
#include <vector>

#include "platform/Math.hpp"

namespace vb {

struct TileKind {
    enum class Role { Empty, Floor, Wall };
    Role role = Role::Empty;
    std::string tag;    // tag of the objects made for these cells
    std::string layer;  // layer name of those objects
};

struct TileMap {
    float cellSize = 1.0f;
    Vec2 origin{};
    std::vector<std::string> rows;     // all the same width
    std::map<char, TileKind> legend;   // unknown characters are empty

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
    bool IsWalkable(int col, int row) const { return RoleAt(col, row) == TileKind::Role::Floor; }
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
