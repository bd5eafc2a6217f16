/*
 * Turns the solid or walkable cells of a tile map into few rectangles, and hands boxes made from
 * such rectangles to physics as the shapes of one collider. Walls and floors go through the same
 * greedy merge and differ only in how a cell gets its group number. BoxesOf then converts cell
 * rectangles to centres and sizes in world units, SetBoxes stores boxes, and BuildShapes passes
 * them on.
 */
#include "platform/physics/TileWallCollider2D.hpp"

#include "platform/ComponentRegistry.hpp"

namespace vb {

VB_COMPONENT(TileWallCollider2D);

namespace {
// Greedy rectangles over the cells for which `same(col, row, group)` holds,
// `group` being the first cell's group.
template <class GroupOf>
void Merge(const TileMap& map, GroupOf&& groupOf,
           const std::function<void(int group, const TileRect&)>& emit) {
    const int w = map.Width();
    const int h = map.Height();
    // Marks the cells already covered, so rectangles never overlap and each grouped cell ends up
    // in exactly one.
    std::vector<char> used(static_cast<std::size_t>(w) * h, 0);
    auto free = [&](int col, int row, int group) {
        return !used[static_cast<std::size_t>(row) * w + col] && groupOf(col, row) == group;
    };
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const int group = groupOf(col, row);
            // A negative group keeps a cell out of every rectangle. As the scan runs row by row,
            // the first unused cell is its rectangle's top-left corner.
            if (group < 0 || used[static_cast<std::size_t>(row) * w + col]) continue;
            int width = 1;
            while (col + width < w && free(col + width, row, group)) ++width;
            int height = 1;
            // A row joins only if all `width` cells below match. Rows `##.` and `###` give a 2 by
            // 2 block at (0, 0), then a single cell at (2, 1).
            for (bool grows = true; grows && row + height < h;) {
                for (int c = col; c < col + width && grows; ++c) grows = free(c, row + height, group);
                if (grows) ++height;
            }
            for (int r = row; r < row + height; ++r)
                for (int c = col; c < col + width; ++c) used[static_cast<std::size_t>(r) * w + c] = 1;
            emit(group, TileRect{col, row, width, height});
        }
}
}  // namespace

std::vector<TileWallGroup> MergeWallCells(const TileMap& map) {
    std::vector<TileWallGroup> groups;
    // Legend characters that share a tag and a layer share a group.
    std::map<char, int> groupOfChar;
    // Groups are numbered in full before the merge, whose callback uses the number as an index
    // into `groups`.
    for (int row = 0; row < map.Height(); ++row)
        for (int col = 0; col < map.Width(); ++col) {
            if (!map.IsSolid(col, row)) continue;
            const char ch = map.At(col, row);
            if (groupOfChar.count(ch)) continue;
            const TileKind& kind = map.legend.at(ch);
            int found = -1;
            for (std::size_t g = 0; g < groups.size(); ++g)
                if (groups[g].tag == kind.tag && groups[g].layer == kind.layer &&
                    groups[g].trigger == kind.trigger)
                    found = static_cast<int>(g);
            if (found < 0) {
                found = static_cast<int>(groups.size());
                groups.push_back({kind.tag, kind.layer, {}, kind.trigger});
            }
            groupOfChar[ch] = found;
        }
    Merge(
        map,
        [&](int col, int row) {
            // Cells are compared by group, not by character, so different characters of one group
            // can share a rectangle.
            if (!map.IsSolid(col, row)) return -1;
            return groupOfChar.at(map.At(col, row));
        },
        [&](int group, const TileRect& r) { groups[group].rects.push_back(r); });
    return groups;
}

std::vector<TileRect> MergeFloorCells(const TileMap& map) {
    std::vector<TileRect> rects;
    Merge(
        map, [&](int col, int row) { return map.IsWalkable(col, row) ? 0 : -1; },
        [&](int, const TileRect& r) { rects.push_back(r); });
    return rects;
}

std::vector<TileWallCollider2D::Box> TileWallCollider2D::BoxesOf(const TileMap& map,
                                                                 const std::vector<TileRect>& rects,
                                                                 float margin) {
    std::vector<Box> boxes;
    const float s = map.cellSize;
    for (const TileRect& r : rects) {
        const Vec2 size{r.width * s, r.height * s};
        // Rows count down while y points up. With cellSize 1, origin (0, 0) and a 3 by 2 rectangle
        // at col 2, row 1, the top-left is (2, -1) and the centre (3.5, -2).
        const Vec2 topLeft = map.origin + Vec2{r.col * s, -r.row * s};
        boxes.push_back({topLeft + Vec2{size.x * 0.5f, -size.y * 0.5f},
                         size + Vec2{2.0f * margin, 2.0f * margin}});
    }
    return boxes;
}

void TileWallCollider2D::SetBoxes(std::vector<Box> boxes) {
    // Stored before ShapeChanged, so that shapes built from then on use the new boxes.
    boxes_ = std::move(boxes);
    ShapeChanged();
}

void TileWallCollider2D::Describe(Fields& f) { Collider2D::Describe(f); }

void TileWallCollider2D::BuildShapes(ShapeSink& sink) const {
    for (const Box& b : boxes_) sink.Box(b.center + offset_, b.size);
}

}  // namespace vb
