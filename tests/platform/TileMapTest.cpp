// Tile maps: what a scene file may say about them, and what their kinds do
// to bodies, the navigation mesh and teardown.
#include <gtest/gtest.h>

#include <algorithm>

#include "Refusal.hpp"
#include "TestWorld.hpp"
#include "physics/PhysicsKit.hpp"
#include "platform/SceneFile.hpp"
#include "platform/navigation/NavMeshData.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/TileWallCollider2D.hpp"

namespace vb::test {
namespace {

// The asset root is a fixture member, so it is set before a test body makes its TestWorld and goes
// only after that world is gone. Scene names such as "Office" are looked up under it.
class TileMaps : public ::testing::Test {
protected:
    ScopedAssetRoot root{std::string(VB_TEST_DATA) + "/physics"};
};

// The legend knows just '#' and '.'; a test that uses another character must add it, or use that
// character as the mistake. Rows come in as Json and not as strings, so that a case can pass a
// number, an empty array or an empty row.
Json Map(Json rows) {
    return {{"rows", std::move(rows)},
            {"legend", {{"#", {{"role", "wall"}, {"layer", "Wall"}}}, {".", {{"role", "floor"}}}}}};
}

// One refused map, with the pieces of text that its refusal has to contain.
struct BadMap {
    Json map;
    std::vector<std::string> mentions;
};

TEST_F(TileMaps, BrokenMapsAreRefusedNamingTheRowAndColumn) {
    Json badRole = Map({"#."});
    badRole["legend"]["#"]["role"] = "desk";
    Json badKindKey = Map({"#."});
    badKindKey["legend"]["#"]["colour"] = "red";
    Json badKey = Map({"#."});
    badKey["size"] = 3;
    Json zeroCell = Map({"#."});
    zeroCell["cellSize"] = 0;
    Json hugeCell = Map({"#."});
    hugeCell["cellSize"] = 1e30;
    // The navigation mesh builder crashed on a map this far out.
    Json farOut = Map({"####", "#..#", "####"});
    farOut["origin"] = {-2.2e21, -2};
    // Recast wrote past its buffers for these cells.
    Json tinyCell = Map({"#."});
    tinyCell["cellSize"] = 1e-6;
    // Its origin is in reach, its far edge not.
    Json farEdge = Map({std::string(20, '#')});
    // 99990 itself lies within the limit of 100000, but twenty cells of size 1 end at 100010.
    // Checking the origin alone would let this map through.
    farEdge["origin"] = {99990, 0};
    farEdge["cellSize"] = 1;
    // Rows and columns are counted from 0: the 'x' is the third character of the third row, hence
    // "row 2, column 2". Every entry breaks one thing in an otherwise plain map. The exception is
    // the 257-wide row, which also differs in width from row 0; the size limit is expected to be
    // what gets reported there.
    const std::vector<BadMap> cases = {
        {Map({"####", "#..#", "#.x#"}), {"row 2, column 2", "'x'", "not in the legend"}},
        {Map({"##", std::string("#\x01")}), {"row 1, column 1", "\\x01"}},
        {Map(Json::array()), {"empty"}},
        {Map({""}), {"row 0 is empty"}},
        {Map(std::vector<std::string>(TileMap::kMaxSide + 1, "#")),
         {"257 rows high", "at most 256"}},
        {Map({"#", std::string(TileMap::kMaxSide + 1, '#')}), {"row 1 is 257 wide", "at most 256"}},
        {Map({"###", "##"}), {"row 1 is 2 wide, row 0 is 3"}},
        {Map({"##", 5}), {"row 1 is not a string"}},
        {badRole, {"legend \"#\"", "role is wall, cover, floor, marking or empty"}},
        {badKindKey, {"legend \"#\"", "unknown key \"colour\""}},
        {badKey, {"unknown key \"size\""}},
        {zeroCell, {"\"cellSize\" must be above 0"}},
        {hugeCell, {"\"cellSize\" must be at most 16"}},
        {farOut, {"\"origin\" is too far out", "within 100000 units"}},
        {tinyCell, {"\"cellSize\" must be at least 1/16"}},
        {farEdge, {"far edge is too far out", "within 100000 units"}},
    };
    for (const BadMap& c : cases) {
        const std::string what = ExpectRefused<SceneError>(
            [&] { SceneFile::ParseTileMap(c.map, "f.json: tilemap"); }, c.mentions, c.map.dump());
        // Finding the prefix at position 0 means the text starts with it. The caller's context
        // comes first, so whoever reads the refusal sees the file before the detail.
        EXPECT_EQ(what.rfind("f.json: tilemap: ", 0), 0u) << what;
    }
    // The biggest map still loads.
    const TileMap big = SceneFile::ParseTileMap(
        Map(std::vector<std::string>(TileMap::kMaxSide, std::string(TileMap::kMaxSide, '.'))), "f");
    // The limits are inclusive: 256 rows of 256 cells are accepted, while 257 either way was
    // refused above.
    EXPECT_EQ(big.Width() * big.Height(), TileMap::kMaxSide * TileMap::kMaxSide);
}

// Voxels finer than the floats' step where the map lies made Recast write past its buffers: the
// build says why it gives no mesh instead, as it does for a grid too large.
TEST_F(TileMaps, TheNavigationMeshRefusesAGridItCannotBuild) {
    const Json room = Map({"######", "#....#", "#....#", "#....#", "######"});
    TileMap fine = SceneFile::ParseTileMap(room, "f");
    // Taking the smallest cell as the 1/16 named in the refusal above, 16 voxels per cell are
    // 1/256 wide, about 0.0039. Floats near 99000 step by 1/128, about 0.0078, so neighbouring
    // voxel edges would fall on the same number.
    fine.origin = {99000, 99000};
    fine.cellSize = TileMap::kMinCellSize;
    TileMap west = SceneFile::ParseTileMap(room, "f");
    // Each of the two maps is within reach by itself. Built together they share one grid, which
    // has to span 180000 units, far beyond the 4096 a side that the message gives.
    west.origin = {-90000, 0};
    TileMap east = west;
    east.origin = {90000, 0};
    const struct {
        const char* name;
        std::vector<TileMap> maps;
        int voxelsPerCell;
        const char* problem;
    } cases[] = {
        {"fine cells far out", {fine}, 16, "too fine"},
        {"maps far apart", {west, east}, 0, "above 4096 a side"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        NavMeshBuildSettings settings;
        settings.agentRadius = 0.01f;
        settings.voxelsPerCell = c.voxelsPerCell;
        // A grid that can't be built is reported by a null result and a reason in the error
        // string, not by an exception, so callers have to check the pointer.
        EXPECT_EQ(NavMeshData::Build(c.maps, settings, &error), nullptr);
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    // Coarser voxels at the same place build.
    NavMeshBuildSettings coarse;
    // With cells of 1, four voxels per cell are 0.25 wide, which is 32 float steps at 99000. The
    // origin is unchanged, so it is the fineness and not the distance alone that was refused.
    coarse.voxelsPerCell = 4;
    fine.cellSize = 1;
    std::string error;
    EXPECT_NE(NavMeshData::Build(fine, coarse, &error), nullptr) << error;
}

TEST_F(TileMaps, KindsSayWhatIsSolidAndWhatIsWalkedOn) {
    // The blank at the end has no legend entry and is still accepted: it stands for an empty cell,
    // neither solid nor walkable.
    Json j = Map({"#d-. "});
    j["legend"]["d"] = {{"role", "cover"}, {"tag", "TileDesk"}, {"layer", "Cover"}};
    j["legend"]["-"] = {{"role", "marking"}, {"tag", "TileStripe"}};
    const TileMap map = SceneFile::ParseTileMap(j, "f");
    // One pair for each column, in the order wall, cover, marking, floor, blank. No kind is both
    // solid and walkable, but a cell can be neither.
    const std::vector<std::pair<bool, bool>> solidWalkable = {
        {true, false}, {true, false}, {false, true}, {false, true}, {false, false}};
    for (int col = 0; col < map.Width(); ++col) {
        EXPECT_EQ(map.IsSolid(col, 0), solidWalkable[col].first) << col;
        EXPECT_EQ(map.IsWalkable(col, 0), solidWalkable[col].second) << col;
    }
    EXPECT_TRUE(map.IsCover(1, 0));
    // Cover is solid without being a wall, so code that asks what blocks a body needs IsSolid and
    // not IsWall.
    EXPECT_FALSE(map.IsWall(1, 0));
}

TEST_F(TileMaps, AKindWithATriggerMarginGetsATriggerAreaThatMuchWiderForWhatCrossesIt) {
    TestWorld w;
    w.engine.LoadSceneNow("LowWalls");
    std::vector<GameObject*> low;
    for (GameObject* o : FindGameObjectsWithTag("LowWall")) low.push_back(o);
    // The trigger area carries the same tag as the wall it surrounds, so a search by tag finds
    // both. The lines below rely on the solid one coming first.
    ASSERT_EQ(low.size(), 2u) << "the low wall and its trigger area";
    const auto* solid = low[0]->GetComponent<TileWallCollider2D>();
    const auto* area = low[1]->GetComponent<TileWallCollider2D>();
    EXPECT_FALSE(solid->IsTrigger());
    EXPECT_TRUE(area->IsTrigger());
    EXPECT_EQ(low[1]->Layer(), Layers::NameToLayer("IgnoreRaycast")) << "queries look past it";
    ASSERT_EQ(area->Boxes().size(), 1u);
    // The box grows by 0.5 in width and in height around an unchanged center, which is a margin of
    // 0.25 on each side.
    const Vec2 grown = solid->Boxes()[0].size + Vec2{0.5f, 0.5f};
    EXPECT_EQ(area->Boxes()[0].size, grown);
    EXPECT_EQ(area->Boxes()[0].center, solid->Boxes()[0].center);
    EXPECT_EQ(FindGameObjectsWithTag("SolidWall").size(), 1u) << "walls get none";

    Json j = Map({"#d."});
    j["legend"]["d"] = {{"role", "cover"}, {"trigger", 0.25}};
    // The map is shown to be valid with a margin of 0.25 first, so the refusals in the loop can
    // come only from the margin: one negative, one not a number, one too large.
    EXPECT_NO_THROW(SceneFile::ParseTileMap(j, "f"));
    for (const Json& bad : {Json(-1), Json("wide"), Json(100)}) {
        j["legend"]["d"]["trigger"] = bad;
        EXPECT_THROW(SceneFile::ParseTileMap(j, "f"), SceneError) << bad;
    }
}

TEST_F(TileMaps, AScenesMapsEachGetTheirCollidersAndAnOverlayReplacesByName) {
    TestWorld w;
    w.engine.LoadSceneNow("Office");
    ASSERT_EQ(w.engine.ActiveScene().TileMaps().size(), 2u);
    std::vector<GameObject*> desks = FindGameObjectsWithTag("TileDesk");
    ASSERT_EQ(desks.size(), 1u);
    // The collider object's name is put together from the map's name, the kind's tag and its
    // layer, here Desks, TileDesk and Cover.
    EXPECT_EQ(desks[0]->Name(), "TileWalls_Desks_TileDesk_Cover");
    EXPECT_EQ(desks[0]->Layer(), Layers::NameToLayer("Cover"));
    EXPECT_EQ(desks[0]->GetComponent<TileWallCollider2D>()->Boxes().size(), 1u);  // one column
    EXPECT_EQ(FindGameObjectsWithTag("TileWall2").size(), 1u);

    w.engine.LoadSceneNow("Office_PC");
    const std::vector<TileMap>& maps = w.engine.ActiveScene().TileMaps();
    // The overlay's "Desks" takes the place of the base's map of that name and keeps its index 1,
    // and "Yard" is added at the end: 2 + 1 maps, not 4.
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[1].name, "Desks");
    EXPECT_TRUE(maps[1].IsCover(2, 1));
    EXPECT_FALSE(maps[1].IsCover(3, 2));  // the base's desks are gone
    EXPECT_EQ(maps[2].name, "Yard");
    // The desks are looked up again because the load replaced the scene's objects. A count of one
    // also shows that the base's desk collider did not stay behind.
    desks = FindGameObjectsWithTag("TileDesk");
    ASSERT_EQ(desks.size(), 1u);
    // Rows run downwards from the origin, so the middle of column 2, row 1 is (2.5, -1.5), and
    // column 3, row 2 is at (3.5, -2.5). These are the two cells asked about above, now checked
    // against the colliders.
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, -1.5f}), desks[0]->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, -2.5f}), nullptr);
}

TEST_F(TileMaps, ATypoInASceneFileNamesTheFileRowAndColumn) {
    TestWorld w;
    // The same refusal as from parsing a map directly, but reached through a scene load, where the
    // file's name has to be supplied on the way.
    ExpectRefused<SceneError>([&] { w.engine.LoadSceneNow("bad/tile_typo"); },
                              {"tile_typo.json: tilemap: row 1, column 2"}, "the typo");
}

TEST_F(TileMaps, CoverStopsWalkersButRoundsFlyOverIt) {
    TestWorld w;
    w.engine.LoadSceneNow("Office");
    Kit k{w};
    // The return type is spelled out because a lambda would otherwise return the object by value.
    const auto mover = [&](const char* name, const char* layer) -> GameObject& {
        GameObject& o = k.Object(name, {1.5f, -2.5f}, layer);
        k.Body(o).SetVelocity({3, 0});
        k.Circle(o, 0.2f);
        return o;
    };
    GameObject& walker = mover("Walker", "Player");
    GameObject& round = mover("Round", "PlayerBullet");
    // At speed 3 for one second an unhindered body goes from x 1.5 to 4.5. The walker's circle of
    // radius 0.2 touches the desk at x 3 with its center at 2.8, so 2.85 leaves a little slack;
    // the round has to be past the desk and still short of the wall.
    w.StepSeconds(1.0);
    // The desks fill x 3..4; the room's far wall starts at x 6.
    EXPECT_LT(walker.transform().Position().x, 2.85f);
    EXPECT_GT(round.transform().Position().x, 4.3f);
}

TEST_F(TileMaps, TheNavigationMeshLeavesOutCoverAndGoesRoundIt) {
    TestWorld w;
    w.engine.LoadSceneNow("Office");
    const NavMeshData* mesh = w.engine.GetSystem<Navigation>().Mesh();
    ASSERT_NE(mesh, nullptr);
    Vec2 on;
    // A reach of 0.1 is less than the half unit between a desk's middle and its side, so floor
    // beside the desk can't answer for the desk itself.
    EXPECT_TRUE(mesh->SamplePosition({1.5f, -2.5f}, 0.1f, on));
    EXPECT_FALSE(mesh->SamplePosition({3.5f, -2.5f}, 0.1f, on));  // the desk, from the second map
    const std::vector<Vec2> path = mesh->CalculatePath({1.5f, -2.5f}, {5.5f, -2.5f});
    // Start and goal have the same y, so an open way would be a straight line of two points. A
    // third point means that the path bends.
    ASSERT_GE(path.size(), 3u);
    EXPECT_TRUE(std::any_of(path.begin(), path.end(), [](Vec2 p) { return p.y < -4.0f; }))
        << "the path should pass below the desks";

    // Cover in the same map as the floor, and a marking, which is walked on.
    TileMap map = MakeMap({"#####", "#.d-#", "#####"});
    // The two kinds are added to the legend after the map is made, so they have to be in place
    // before Build reads the map.
    map.legend['d'] = {TileKind::Role::Cover, "TileDesk", "Cover"};
    map.legend['-'] = {TileKind::Role::Marking, "TileStripe", "Floor"};
    const auto single = NavMeshData::Build(map, NavMeshBuildSettings{0.1f, 0});
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(single->SamplePosition(map.CellCenter(2, 1), 0.1f, on));
    EXPECT_TRUE(single->SamplePosition(map.CellCenter(3, 1), 0.1f, on));
}

TEST_F(TileMaps, ABigCheckerboardOfWallsBuildsAndGoesAway) {
    // One box per cell, the worst case for the colliders: a scene of these
    // used to take minutes to unload, removing the boxes one by one.
    TestWorld w;
    Kit k{w};
    std::vector<std::string> rows(TileMap::kMaxSide, std::string(TileMap::kMaxSide, '.'));
    for (int r = 0; r < TileMap::kMaxSide; ++r)
        for (int c = r % 2; c < TileMap::kMaxSide; c += 2) rows[r][c] = '#';
    // Each row starts its walls at column r % 2, so no two walls share a side and none can be
    // merged into a longer box: 256 * 256 / 2 = 32768 boxes, all on one object.
    const std::vector<GameObject*> walls = k.Walls(MakeMap(rows));
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0]->GetComponent<TileWallCollider2D>()->Boxes().size(),
              static_cast<std::size_t>(TileMap::kMaxSide * TileMap::kMaxSide / 2));
    w.Step();
    w.engine.DestroyNow(*walls[0]);
    // This point is the middle of cell (0, 0), which was a wall, so a box left behind would be
    // found here.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, -0.5f}), nullptr);
}

}  // namespace
}  // namespace vb::test
