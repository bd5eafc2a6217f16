#include "platform/render/FrameDrawing.hpp"

#include "platform/Camera.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Lighting.hpp"
#include "platform/render/LookDrawing.hpp"
#include "platform/render/PostProcessing.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasDrawing.hpp"
#include "platform/ui/UISystem.hpp"

namespace vb {
namespace {

using Role = TileKind::Role;

// Plain squares for tile maps when sprites.json has no tile looks.
const SpriteLook& FallbackTile(Role role) {
    // Builds a look one unit across, which DrawTiles scales to the cell size. The looks are
    // static, made once on the first call, so the returned references stay valid.
    static const auto make = [](Color fill, Color edge, Vec2 size) {
        SpriteLook l;
        LookPart p;
        p.fill = fill;
        p.outline = edge;
        p.outlineWidth = 0.03f;
        p.size = size;
        l.parts.push_back(p);
        l.bounds = Rect::FromCenter({}, {1, 1});
        return l;
    };
    static const SpriteLook wall = make({0.29f, 0.31f, 0.36f, 1}, {0.16f, 0.17f, 0.2f, 1}, {1, 1});
    static const SpriteLook floor = make({0.6f, 0.58f, 0.52f, 1}, {0.54f, 0.51f, 0.45f, 1}, {1, 1});
    // Smaller than its cell, so some of the plain floor drawn under cover stays in sight.
    static const SpriteLook cover =
        make({0.55f, 0.38f, 0.22f, 1}, {0.33f, 0.22f, 0.12f, 1}, {0.9f, 0.9f});
    static const SpriteLook marking = make({0.85f, 0.75f, 0.3f, 1}, {0.6f, 0.52f, 0.2f, 1}, {1, 1});
    switch (role) {
        case Role::Wall: return wall;
        case Role::Cover: return cover;
        case Role::Marking: return marking;
        default: return floor;
    }
}

const char* SharedLookName(Role role) {
    switch (role) {
        case Role::Wall: return "tile_wall";
        case Role::Cover: return "tile_cover";
        case Role::Marking: return "tile_marking";
        default: return "tile_floor";
    }
}

// Floors first, then markings on them, then cover, then walls, each pass over
// every map, so that a map laid over another draws on top of its floor. Cover
// and markings stand on a plain floor of their own.
void DrawTiles(const std::vector<TileMap>& maps, const RenderSystem::View& view,
               const SpriteLibrary& sprites, ShapePainter& painter) {
    if (view.unitsPerPixel <= 0) return;
    // Half the visible area in world units: a 1280 by 720 screen at 0.02 units per pixel gives
    // (12.8, 7.2).
    const Vec2 half = view.screen * (0.5f * view.unitsPerPixel);
    const SpriteLook* plainFloor = sprites.Find(SharedLookName(Role::Floor));
    if (!plainFloor) plainFloor = &FallbackTile(Role::Floor);
    for (const Role role : {Role::Floor, Role::Marking, Role::Cover, Role::Wall}) {
        const SpriteLook* shared = sprites.Find(SharedLookName(role));
        if (!shared) shared = &FallbackTile(role);
        for (const TileMap& map : maps) {
            if (map.cellSize <= 0) continue;
            // Only the cells the view can see.
            int c0, r0, c1, r1;
            // The view's top-left corner gives the first column and row, its bottom-right the
            // last, since rows run down while y runs up.
            map.CellAt(view.center + Vec2{-half.x, half.y}, c0, r0);
            map.CellAt(view.center + Vec2{half.x, -half.y}, c1, r1);
            // One cell more on each side, then clamped to the map. A view wholly beside the map
            // leaves the last index below the first, so the loops do not run.
            c0 = std::max(c0 - 1, 0);
            r0 = std::max(r0 - 1, 0);
            c1 = std::min(c1 + 1, map.Width() - 1);
            r1 = std::min(r1 + 1, map.Height() - 1);
            for (int row = r0; row <= r1; ++row) {
                for (int col = c0; col <= c1; ++col) {
                    auto it = map.legend.find(map.At(col, row));
                    if (it == map.legend.end()) continue;
                    const Role cell = it->second.role;
                    // In the floor pass cover and marking cells count too, but get the plain
                    // floor; their own look follows in their own pass. Walls get no floor beneath
                    // them.
                    const bool under =
                        role == Role::Floor && (cell == Role::Cover || cell == Role::Marking);
                    if (cell != role && !under) continue;
                    const SpriteLook* look = plainFloor;
                    if (!under) {
                        const TileKind& kind = it->second;
                        // The tag is tried only when the legend entry names no look. A named look
                        // that is not found goes straight to the role's shared look.
                        const std::string& name = kind.look.empty() ? kind.tag : kind.look;
                        look = name.empty() ? nullptr : sprites.Find(name);
                        if (!look) look = shared;
                    }
                    // Read from right to left: the unit look grows to the cell size, moves to the
                    // cell's centre, then goes to screen pixels.
                    const Affine2D m = view.worldToScreen *
                                       Affine2D::Translate(map.CellCenter(col, row)) *
                                       Affine2D::Scale({map.cellSize, map.cellSize});
                    DrawLook(painter, *look, m, Color::White());
                }
            }
        }
    }
}

void DrawCursor(const CursorState& cursor, const SpriteLibrary& sprites, Vec2 pointer,
                ShapePainter& painter) {
    if (cursor.picture.empty() || !cursor.visible) return;
    const SpriteLook* look = sprites.Find(cursor.picture);
    if (!look) look = &SpriteLibrary::Missing();
    const float k = Cursor::kPixelsPerUnit;
    const Vec2 topLeft{look->bounds.min.x, look->bounds.max.y};
    // The hot spot counts down from the top edge, hence the minus. For a look spanning -0.5 to
    // 0.5, a hot spot of (16, 16) pixels gives (0, 0), the middle.
    const Vec2 hot = topLeft + Vec2{cursor.hotSpot.x, -cursor.hotSpot.y} / k;
    // The hot spot is moved to the origin first, where scaling leaves it in place, so it lands
    // exactly on the pointer.
    DrawLook(painter, *look,
             Affine2D::Translate(pointer) * Affine2D::Scale({k, k}) * Affine2D::Translate(-hot),
             Color::White());
}

}  // namespace

void DrawFrame(Engine& engine, Painter& target) {
    // Moving bodies stand between their last two steps while the frame is drawn.
    const PhysicsWorld::DrawnPlacement between(engine.GetSystem<PhysicsWorld>());
    RenderSystem& rs = engine.GetSystem<RenderSystem>();
    UISystem& ui = engine.GetSystem<UISystem>();
    const RenderSystem::View view = rs.CurrentView();
    const SpriteLibrary& sprites = rs.Sprites();
    // Read once, so all renderers and canvases of the frame animate to the same moment.
    const double time = engine.clock().realTime;
    const std::vector<Canvas*> canvases = ui.RootCanvases();
    ShapePainter painter(target);
    target.Clear(view.background);
    if (view.camera) {
        DrawTiles(engine.ActiveScene().TileMaps(), view, sprites, painter);
        RenderContext ctx{painter, sprites, view.worldToScreen, time};
        for (Renderer* r : rs.WorldRenderers()) r->Draw(ctx);
        DrawDarkness(GatherLights(engine), view.worldToScreen, view.center, view.screen,
                     view.unitsPerPixel, painter);
        for (Canvas* c : canvases)
            if (c->renderMode == RenderMode::WorldSpace)
                DrawCanvas(*c, painter, sprites, time, &view.worldToScreen);
        // Comes before the screen canvases, so the tint and vignette do not cover them.
        if (view.post) painter.PostProcess(view.post->tint, view.post->vignette);
    }
    // Outside the camera check, so menus still show in a scene without a camera. These canvases
    // get no world matrix.
    for (Canvas* c : canvases)
        if (c->renderMode != RenderMode::WorldSpace) DrawCanvas(*c, painter, sprites, time);
    DrawCursor(rs.CursorPicture(), sprites, engine.input().Pointer(), painter);
    painter.Flush();
}

}  // namespace vb
