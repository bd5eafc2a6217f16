#pragma once
// The square walled maps the benchmarks run on: a border all round, and
// inner walls wherever `inner(col, row)` says so.
#include <string>

#include "platform/TileMap.hpp"

namespace vb::bench {

template <class InnerWall>
TileMap WalledMap(int size, InnerWall inner, Vec2 origin = {}) {
    TileMap map;
    map.origin = origin;
    map.legend['#'] = {TileKind::Role::Wall, "TileWall2", "Wall"};
    map.legend['.'] = {TileKind::Role::Floor, "TileFloor2", "Floor"};
    for (int row = 0; row < size; ++row) {
        std::string line(size, '.');
        for (int col = 0; col < size; ++col) {
            const bool border = row == 0 || col == 0 || row == size - 1 || col == size - 1;
            if (border || inner(col, row)) line[col] = '#';
        }
        map.rows.push_back(line);
    }
    return map;
}

}  // namespace vb::bench
