/*
 * Checks what the engine draws by reading single pixels back from a small off-screen frame. A test
 * places objects in a DrawWorld, runs Step so that a frame is made, and then compares the colour
 * at a chosen point with the colour of a solid test look. World points are mostly turned into
 * pixels by the camera itself, so the camera's own mapping is tested separately, without drawing.
 * With the default 320 by 180 screen and a camera size of 5, one unit is 18 pixels and the middle
 * is (160, 90). A change made after a Step shows only after the next one.
 */
#include <gtest/gtest.h>

#include <set>

#include "DrawWorld.hpp"
#include "platform/SceneFile.hpp"
#include "platform/render/Cursor.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/PostProcessing.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/VirtualCamera.hpp"

namespace vb::test {
namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// Names the object after its look, which is how a test can later fetch it with
// FindObjectNamed("half_red"). The order of calls matters too: with equal layer and order, the
// sprite made later is drawn on top.
SpriteRenderer& Sprite(DrawWorld& w, const std::string& look, Vec2 at,
                       std::string layer = "Default", int order = 0) {
    GameObject& o = w.world.Make(look);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = look;
    r.sortingLayer = std::move(layer);
    r.sortingOrder = order;
    return r;
}

TEST(Drawing, SpritesStackBySortingLayerThenOrderThenCreation) {
    struct Case {
        const char* name;
        std::string layerA;
        int orderA;
        std::string layerB;
        int orderB;
        Rgb top;  // A is red, made first; B is green
    };
    // The rows set the rules against each other, so a win by the wrong rule shows. In the first,
    // red has order -5 against 9 and was made first, so only its layer can put it on top. In the
    // last, red wins by order 1 over 0 although green was made later.
    const std::vector<Case> cases = {
        {"a later layer wins over order", "Front", -5, "Default", 9, kRed},
        {"an earlier layer loses", "Back", 3, "Default", 0, kGreen},
        {"same layer, higher order wins", "Default", 2, "Default", 1, kRed},
        {"same layer and order: the later made", "Default", 0, "Default", 0, kGreen},
        {"an unknown layer ranks as Default", "Nowhere", 1, "Default", 0, kRed},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the sprites of the case before out of the picture.
        DrawWorld w;
        w.MakeCamera();
        Sprite(w, "red", {0, 0}, c.layerA, c.orderA);
        Sprite(w, "green", {0, 0}, c.layerB, c.orderB);
        w.Step();
        EXPECT_EQ(w.Rgb(160, 90), c.top) << c.name;
    }
}

TEST(Drawing, SpritesLandWhereTheCameraSaysTheWorldPointIs) {
    DrawWorld w;
    // Size 3 is half the view's height, so 6 units fill 180 pixels. The blue sprite, 2 right and
    // 0.5 up from the camera, is centred 60 and 15 pixels from the middle, at (220, 105).
    Camera& cam = w.MakeCamera(3.0f);
    cam.transform().SetPosition({10, -4});
    // A one-unit square a few units off the camera: 30 pixels a unit.
    Sprite(w, "blue", {12, -3.5f});
    Sprite(w, "half_red", {8, -5});
    w.Step();
    // The sprite's centre and a point 0.4 left and 0.3 up from it, both inside the half unit that
    // the square reaches each way. The second would miss if the scale or the y direction were
    // wrong.
    for (const Vec2 world : {Vec2{12, -3.5f}, Vec2{11.6f, -3.2f}}) {
        const Vec2 screen = cam.WorldToScreenPoint(world);
        EXPECT_EQ(w.Rgb(screen), kBlue) << world.x << ", " << world.y;
        const Vec2 back = cam.ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, world.x, 1e-4);
        EXPECT_NEAR(back.y, world.y, 1e-4);
    }
    // 0.7 units from the centre is past the square's edge at 0.5, so the background shows.
    EXPECT_EQ(w.Rgb(cam.WorldToScreenPoint({12.7f, -3.5f})), (Rgb{0, 0, 0}));
    // The look's own parts keep their sides: blue on +x, mirrored by flipX.
    const Vec2 left = cam.WorldToScreenPoint({7.75f, -5}),
               right = cam.WorldToScreenPoint({8.25f, -5});
    EXPECT_EQ(w.Rgb(left), kRed);
    EXPECT_EQ(w.Rgb(right), kBlue);
    // The flip changes the next frame only, hence the Step before the same two pixels are read
    // again with their colours swapped.
    FindObjectNamed("half_red")->GetComponent<SpriteRenderer>()->flipX = true;
    w.Step();
    EXPECT_EQ(w.Rgb(left), kBlue);
    EXPECT_EQ(w.Rgb(right), kRed);
}

TEST(Drawing, ScreenToWorldRoundTripsForAnyCameraAndScreen) {
    for (const Vec2 screen : {Vec2{320, 180}, Vec2{1280, 720}, Vec2{800, 1000}}) {
        // Drawing is switched off because only the camera's arithmetic is checked, and no pixel is
        // read.
        DrawWorld w(screen, false);
        Camera& cam = w.MakeCamera(7.5f);
        cam.transform().SetPosition({-3, 2});
        // The view is 2 * 7.5 = 15 units high whatever the screen's shape: 15 / 180 is 0.083 units
        // a pixel, 15 / 1000 is 0.015. The width follows from the height, so the tall 800 by 1000
        // screen must work as well.
        EXPECT_NEAR(cam.UnitsPerPixel(), 15.0f / screen.y, 1e-6);
        const Vec2 middle = cam.ScreenToWorldPoint(screen * 0.5f);
        EXPECT_NEAR(middle.x, -3, 1e-4);
        EXPECT_NEAR(middle.y, 2, 1e-4);
        for (const Vec2 p : {Vec2{0, 0}, Vec2{17, 5}, screen}) {
            const Vec2 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-2);
            EXPECT_NEAR(back.y, p.y, 1e-2);
        }
        // Bottom-left corner, y up.
        const Vec2 corner = cam.ScreenToWorldPoint({0, 0});
        // The lower edge lies half the view's height below the camera, at 2 - 7.5 = -5.5.
        EXPECT_NEAR(corner.y, 2 - 7.5f, 1e-4);
        EXPECT_LT(corner.x, -3);
    }
}

TEST(Drawing, TileMapFloorsAndWallsUseTheirLooks) {
    DrawWorld w;
    Camera& cam = w.MakeCamera();
    TileMap map;
    map.origin = {-2, 1};
    map.rows = {"#.~=", "...."};
    // The second value of an entry is the tag and the fourth, where given, is the look. Without a
    // look, the tag or the role decides what is drawn.
    map.legend['#'] = {TileKind::Role::Wall, "TileWall", "Wall"};
    map.legend['.'] = {TileKind::Role::Floor, "", "Floor"};
    map.legend['~'] = {TileKind::Role::Floor, "Lava", "Floor"};  // a look named by the tag
    // A look of its own wins over the tag's: a floor's colours, whatever the tag says.
    map.legend['='] = {TileKind::Role::Wall, "Lava", "Wall", "TileWall"};
    w.world.engine.ActiveScene().SetTiles(map);
    Sprite(w, "red", map.CellCenter(1, 1));  // sprites go over the floor
    w.Step();
    const auto at = [&](int col, int row) {
        return w.Rgb(cam.WorldToScreenPoint(map.CellCenter(col, row)));
    };
    EXPECT_EQ(at(0, 0), (Rgb{0x20, 0x40, 0x80}));
    EXPECT_EQ(at(1, 0), (Rgb{0x80, 0x80, 0x20}));
    EXPECT_EQ(at(2, 0), (Rgb{0xff, 0x80, 0x00}));
    // Same colour as the plain wall at column 0, though the tag says Lava, which alone gives the
    // orange at column 2.
    EXPECT_EQ(at(3, 0), (Rgb{0x20, 0x40, 0x80}));
    const TileMap parsed = SceneFile::ParseTileMap(
        nlohmann::json::parse(R"({"rows": ["="], "legend": {"=": {"role": "wall", "look": "x"}}})"),
        "a scene");
    EXPECT_EQ(parsed.legend.at('=').look, "x");
    EXPECT_EQ(at(1, 1), kRed);
    // A point outside the map stays background, so the tiles do not spill past their rows.
    EXPECT_EQ(w.Rgb(cam.WorldToScreenPoint({3, 3})), (Rgb{0, 0, 0}));
}

TEST(Drawing, CoverAndMarkingsStandOnFloorAndALaterMapDrawsOverAnEarlierOne) {
    DrawWorld w;
    Camera& cam = w.MakeCamera();
    TileMap room;
    room.origin = {-2, 1};
    room.rows = {"...", "..."};
    room.legend['.'] = {TileKind::Role::Floor, "", "Floor"};
    // Copying the room keeps its origin, so both maps share one grid and the cell centres of the
    // room serve for the upper map too.
    TileMap over = room;
    over.rows = {"d- ", "  #"};
    over.legend.clear();
    over.legend['d'] = {TileKind::Role::Cover, "Desk", "Cover"};
    over.legend['-'] = {TileKind::Role::Marking, "", "Floor"};
    over.legend['#'] = {TileKind::Role::Wall, "", "Wall"};
    Scene& scene = w.world.engine.ActiveScene();
    scene.SetTiles(room);
    // The second map gets a name of its own before PutTiles adds it, and the room's floor is still
    // there afterwards.
    over.name = "Over";
    scene.PutTiles(over);
    w.Step();
    const auto at = [&](int col, int row, Vec2 nudge = {}) {
        // The nudge moves the reading off the cell's centre: 0.4 units is about 7 pixels, enough
        // to leave the desk or the marking but not the cell.
        return w.Rgb(cam.WorldToScreenPoint(room.CellCenter(col, row) + nudge));
    };
    const Rgb floor{0x80, 0x80, 0x20};
    EXPECT_EQ(at(0, 0), kBlue);                       // the desk's own look
    EXPECT_EQ(at(0, 0, {0.4f, 0.4f}), floor);         // with floor round it
    EXPECT_EQ(at(1, 0), kGreen);                      // the shared marking look
    EXPECT_EQ(at(1, 0, {0, 0.4f}), floor);
    EXPECT_EQ(at(2, 1), (Rgb{0x20, 0x40, 0x80}));     // a wall over the first map's floor
    EXPECT_EQ(at(2, 0), floor);                       // a space leaves the floor below
}

TEST(Drawing, LinesAreDrawnAlongTheirPoints) {
    DrawWorld w;
    Camera& cam = w.MakeCamera();
    GameObject& o = w.world.Make("Laser");
    o.transform().SetPosition({-4, 0});
    auto& line = o.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(0, {-4, 0});
    line.SetPosition(1, {4, 0});
    // A width of 0.5 reaches 0.25 to each side of the points, so (3, 0.1) is on the line and (0,
    // 1) is not.
    line.SetWidth(0.5f);
    line.startColor = line.endColor = Color{0, 1, 0, 1};
    w.Step();
    EXPECT_EQ(w.Rgb(cam.WorldToScreenPoint({0, 0})), kGreen);
    EXPECT_EQ(w.Rgb(cam.WorldToScreenPoint({3, 0.1f})), kGreen);
    EXPECT_EQ(w.Rgb(cam.WorldToScreenPoint({0, 1})), (Rgb{0, 0, 0}));
    // Setting a point does not make the line longer: with a count of 2 the valid indices are 0 and
    // 1.
    EXPECT_THROW(line.SetPosition(2, {}), std::out_of_range);
    // Local points follow the object.
    line.useWorldSpace = false;
    // With the object at (-4, 0), these points run from (-4, 2) to (-3, 2) in the world, and
    // (-3.5, 2) is the middle. The old line through the origin has to be gone.
    line.SetPositions({{0, 2}, {1, 2}});
    w.Step();
    EXPECT_EQ(w.Rgb(cam.WorldToScreenPoint({-3.5f, 2})), kGreen);
    EXPECT_EQ(w.Rgb(cam.WorldToScreenPoint({0, 0})), (Rgb{0, 0, 0}));
}

TEST(Drawing, TheVirtualCameraFollowsAndItsNoiseShakesOnlyTheDrawnView) {
    DrawWorld w;
    Camera& cam = w.MakeCamera();
    GameObject& target = w.world.Make("Target");
    target.transform().SetPosition({5, 3});
    GameObject& low = w.world.Make("Low");
    low.AddComponent<VirtualCamera>().priority = 1;
    GameObject& high = w.world.Make("High");
    VirtualCamera& vcam = high.AddComponent<VirtualCamera>();
    vcam.priority = 20;
    vcam.SetFollow(&target);
    // The camera with the lower priority follows something as well, so the result shows that
    // priority 20 beats 1 and not merely that one target exists.
    low.GetComponent<VirtualCamera>()->SetFollow(&low);
    Sprite(w, "red", {5, 3});
    w.Step();
    EXPECT_EQ(cam.transform().Position(), Vec2(5, 3));
    EXPECT_EQ(w.Rgb(160, 90), kRed);

    target.transform().SetPosition({-1, 0});
    w.Step();
    EXPECT_EQ(cam.transform().Position(), Vec2(-1, 0));  // the sprite stays behind at (5, 3)

    // Shaking: the sprite's edge wobbles on screen, the camera itself stays put.
    Sprite(w, "blue", {-1, 0});
    vcam.noiseAmplitude = 4.0f;
    // Collects the different colours seen at one pixel over 30 frames. A still view would give a
    // single colour, so more than one proves that the drawn picture moved.
    std::set<Rgb> seen;
    for (int i = 0; i < 30; ++i) {
        w.Step();
        EXPECT_EQ(cam.transform().Position(), Vec2(-1, 0));
        seen.insert(w.Rgb(169, 90));  // right on the square's edge (18 pixels a unit)
    }
    EXPECT_GT(seen.size(), 1u);
    vcam.noiseAmplitude = 0.0f;
    w.Step();
    // With the noise off the edge is back at 160 + 9 = 169, so 166 lies inside the square and 172
    // outside.
    EXPECT_EQ(w.Rgb(166, 90), kBlue);
    EXPECT_EQ(w.Rgb(172, 90), (Rgb{0, 0, 0}));
}

TEST(Drawing, PostProcessingTintsAndDarkensTheRimWhileOn) {
    DrawWorld w;
    Camera& cam = w.MakeCamera(5.0f, Color{0.5f, 0.5f, 0.5f, 1});
    auto& post = cam.gameObject().AddComponent<PostProcessing>();
    post.renderPostProcessing = false;
    // A frame with the effect off gives the baseline: an even grey, the same in the corner and the
    // middle. Differences in the second frame therefore come from the effect.
    w.Step();
    const Rgb plainCorner = w.Rgb(2, 2), plainMiddle = w.Rgb(160, 90);
    EXPECT_EQ(plainCorner, plainMiddle);
    post.renderPostProcessing = true;
    w.Step();
    const Rgb corner = w.Rgb(2, 2), middle = w.Rgb(160, 90);
    EXPECT_GT(middle[0], middle[2]) << "warm";
    // The channels are summed so that the tint cannot hide the darkening; the corner must be more
    // than 60 levels below the middle.
    EXPECT_LT(corner[0] + corner[1] + corner[2], middle[0] + middle[1] + middle[2] - 60)
        << "darker rim";
}

TEST(Drawing, ACustomPointerPictureHangsFromItsHotSpot) {
    DrawWorld w;
    w.MakeCamera();
    const Rgb black{0, 0, 0}, magenta{255, 0, 255};
    // The pointer is given once and keeps its place in the later frames, where the picture is
    // still found at (100, 100).
    w.PointerAt({100, 100});
    w.Step();
    EXPECT_EQ(w.Rgb(104, 96), black) << "the system's pointer is not drawn";
    // Half a unit is 16 pixels, down and right from the hot spot at its top-left corner.
    Cursor::SetCursor("pointer", {0, 0}, CursorMode::Auto);
    // The picture now covers x from 100 to 116 and y from 84 to 100, as y points up on the screen.
    // (114, 86) is just inside and (118, 82) just outside.
    w.Step();
    EXPECT_EQ(w.Rgb(104, 96), magenta);
    EXPECT_EQ(w.Rgb(114, 86), magenta);
    EXPECT_EQ(w.Rgb(96, 104), black);
    EXPECT_EQ(w.Rgb(118, 82), black);
    // A hot spot in the middle of the 16 pixels centres the picture on the pointer, from 92 to 108
    // both ways, which swaps which of the probes are covered.
    Cursor::SetCursor("pointer", {8, 8}, CursorMode::ForceSoftware);
    w.Step();
    EXPECT_EQ(w.Rgb(96, 104), magenta);
    EXPECT_EQ(w.Rgb(110, 90), black);
    Cursor::SetVisible(false);
    w.Step();
    EXPECT_EQ(w.Rgb(100, 100), black);
    // The pointer is made visible again first, so the black pixel that follows comes from the
    // cleared picture and not from the hiding.
    Cursor::SetVisible(true);
    Cursor::SetCursor("", {}, CursorMode::Auto);
    w.Step();
    EXPECT_EQ(w.Rgb(100, 100), black);
    EXPECT_TRUE(Cursor::Current().picture.empty());
}

}  // namespace
}  // namespace vb::test
