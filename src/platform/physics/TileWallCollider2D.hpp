#pragma once
// The static walls and low cover of a scene's tile maps: a few rectangles
// that cover every wall or cover cell of one kind (same tag and layer),
// merged so that a long wall is one box and not one per cell. The physics
// world makes one object of these per kind and map when a scene with tile
// maps is built; the object carries the legend's tag and layer, and the
// layer decides what stops at it (rounds fly over the "Cover" layer).
#include <string>
#include <vector>

#include "platform/TileMap.hpp"
#include "platform/physics/Collider2D.hpp"

namespace vb {

// A rectangle of cells: `width` by `height` cells from (col, row) right and down.
struct TileRect {
    int col = 0;
    int row = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TileRect&) const = default;
};

struct TileWallGroup {
    std::string tag;
    std::string layer;
    std::vector<TileRect> rects;
    float trigger = -1.0f;  // the margin of its trigger area; none below 0
};

// The wall and cover cells merged greedily into rectangles (widest run first, then as
// far down as the run repeats), grouped by tag, layer and trigger margin in
// the order the groups first appear, top-left first.
std::vector<TileWallGroup> MergeWallCells(const TileMap& map);
// Likewise for the floor cells (the navigation mesh rasterises these).
std::vector<TileRect> MergeFloorCells(const TileMap& map);

class TileWallCollider2D : public Collider2D {
public:
    struct Box {
        Vec2 center;
        Vec2 size;
    };
    // Boxes in the object's space.
    const std::vector<Box>& Boxes() const { return boxes_; }
    void SetBoxes(std::vector<Box> boxes);
    // The boxes of one group of a map, in world space, grown by `margin` all round.
    static std::vector<Box> BoxesOf(const TileMap& map, const std::vector<TileRect>& rects,
                                    float margin = 0.0f);

    void Describe(Fields& f) override;

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    std::vector<Box> boxes_;
};

}  // namespace vb
