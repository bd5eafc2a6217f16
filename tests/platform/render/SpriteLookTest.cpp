/*
 * Checks the sprite looks: how the library builds them from JSON, and how shapes are cut for
 * drawing. The first test loads the game's own looks; the following ones parse small documents in
 * place, so the numbers they expect can be worked out from the text above them. A look draws an
 * image or a list of shape parts, and its bounds already include offset and pivot. The last test
 * needs no library and works on plain polygons.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "Refusal.hpp"
#include "platform/Assets.hpp"
#include "platform/render/LookDrawing.hpp"
#include "platform/render/SpriteLook.hpp"

namespace vb::test {
namespace {

using Json = nlohmann::json;

TEST(SpriteLooks, TheGamesLooksLoadAndCoverItsSprites) {
    const SpriteLibrary lib = SpriteLibrary::Load();
    for (const char* name : {"player_0",
                             "player_1",
                             "player_2",
                             "player_3",
                             "player_portrait_0",
                             "player_portrait_3",
                             "cop",
                             "security_guard",
                             "soldier",
                             "bomb_thrower",
                             "bomb_thrower_card",
                             "boss",
                             "bullet_player",
                             "bullet_enemy",
                             "bullet_golden",
                             "coin",
                             "vest",
                             "golden_bullet",
                             "key",
                             "blue_card",
                             "door",
                             "door_locked",
                             "door_automatic",
                             "tile_wall",
                             "tile_floor",
                             "safe_small",
                             "safe_large",
                             "heart_full",
                             "heart_half",
                             "heart_empty",
                             "heart_blue_full",
                             "heart_blue_half",
                             "ui_panel",
                             "ui_button",
                             "fx_shockwave"}) {
        const SpriteLook* look = lib.Find(name);
        ASSERT_NE(look, nullptr) << name;
        EXPECT_TRUE(look->image || !look->parts.empty()) << name;
        EXPECT_GT(look->bounds.Width(), 0.0f) << name;
    }
    // Skins, enemies, pick-ups and doors are told apart by pictures of their own.
    std::set<std::pair<std::string, int>> pictures;
    const std::vector<std::string> distinct = {
        "player_0",       "player_1", "player_2",     "player_3", "cop",
        "security_guard", "soldier",  "bomb_thrower", "boss",     "coin",
        "vest",           "key",      "blue_card",    "door",     "tile_wall"};
    for (const std::string& name : distinct) {
        const SpriteLook& look = *lib.Find(name);
        ASSERT_TRUE(look.image) << name;
        // File and frame together identify a picture, so several names may share one file. A
        // repeated pair would be dropped by the set and leave it smaller than the list.
        pictures.insert({look.image->file, look.image->frame});
    }
    EXPECT_EQ(pictures.size(), distinct.size());
}

TEST(SpriteLooks, LikeStartsFromAnotherLookAndFacingAddsANose) {
    // blue overrides just the colour of base, and faced goes through blue, so the chain is two
    // steps long.
    const Json doc = Json::parse(R"({"sprites": {
        "base": {"shape": "capsule", "color": "#ff0000", "size": [0.6, 1.0], "outline": "#000000",
                 "parts": [{"shape": "rect", "size": [0.2, 0.2], "offset": [0, 0.3]}], "label": "B"},
        "blue": {"like": "base", "color": "#0000ff"},
        "faced": {"like": "blue", "facing": true}}})");
    const SpriteLibrary lib(doc, "looks.json");
    const SpriteLook& blue = *lib.Find("blue");
    // base's own shape comes first and the listed rect second; the label is text and not a part.
    EXPECT_EQ(blue.parts.size(), 2u);
    EXPECT_EQ(blue.parts[0].fill, (Color{0, 0, 1, 1}));
    EXPECT_EQ(blue.parts[0].shape, LookShape::Capsule);
    EXPECT_EQ(blue.label, "B");
    EXPECT_NEAR(blue.bounds.max.x, 0.3f, 1e-4);
    const SpriteLook& faced = *lib.Find("faced");
    // The two inherited parts plus the nose. The body's right edge is at 0.6 / 2 = 0.3, so a right
    // edge beyond 0.35 comes from the nose, while the left edge stays at -0.3.
    ASSERT_EQ(faced.parts.size(), 3u);
    EXPECT_GT(faced.bounds.max.x, 0.35f);
    EXPECT_NEAR(faced.bounds.min.x, -0.3f, 1e-4);
    EXPECT_EQ(lib.Find("nothing"), nullptr);
}

TEST(SpriteLooks, AnImageLookIsItsPictureStretchedOverItsSizeAboutItsPivot) {
    const Json doc = Json::parse(R"({"sprites": {
        "gun": {"image": "weapons/gun.svg", "frame": 2, "size": [0.6, 0.2], "offset": [0.1, 0],
                "pivot": [-0.2, 0], "color": "#ff000080"}}})");
    const SpriteLibrary lib(doc, "looks.json");
    const SpriteLook& gun = *lib.Find("gun");
    ASSERT_TRUE(gun.image);
    EXPECT_TRUE(gun.parts.empty());
    EXPECT_EQ(gun.image->file, "weapons/gun.svg");
    EXPECT_EQ(gun.image->frame, 2);
    EXPECT_FLOAT_EQ(gun.image->CellAspect(), 3.0f);
    EXPECT_FLOAT_EQ(gun.image->tint.a, 128.0f / 255.0f);
    // Its middle moved by the offset and the pivot: the box runs from 0 to 0.6.
    EXPECT_NEAR(gun.bounds.min.x, 0.0f, 1e-5f);
    // The centre is offset minus pivot, 0.1 - (-0.2) = 0.3, and half the width on each side gives
    // 0 to 0.6.
    EXPECT_NEAR(gun.bounds.max.x, 0.6f, 1e-5f);
    // {0, 0} is the picture's top left corner, and y grows upwards in the look, so it lands at y =
    // 0.2 / 2 = 0.1.
    const Vec2 topLeft = gun.image->At({0, 0});
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-5f);
    EXPECT_NEAR(topLeft.y, 0.1f, 1e-5f);
}

TEST(SpriteLooks, APivotIsThePointOfTheLookThatSitsOnTheObject) {
    const Json doc = Json::parse(R"({"sprites": {
        "gun": {"shape": "rect", "size": [0.5, 0.1], "label": "G", "pivot": [-0.3, 0.05],
                "parts": [{"shape": "rect", "size": [0.1, 0.1], "offset": [-0.2, -0.1]}]},
        "golden": {"like": "gun", "color": "#e8b923"}}})");
    const SpriteLibrary lib(doc, "looks.json");
    for (const char* name : {"gun", "golden"}) {
        const SpriteLook& look = *lib.Find(name);
        // The first rect spans -0.25 to 0.25 in x and -0.05 to 0.05 in y. Taking away the pivot
        // (-0.3, 0.05) moves it to 0.05 to 0.55 and -0.1 to 0. golden must give the same numbers:
        // if the inherited pivot were taken away twice, x would start at 0.35.
        EXPECT_NEAR(look.bounds.min.x, 0.05f, 1e-4) << name;
        EXPECT_NEAR(look.bounds.max.x, 0.55f, 1e-4) << name;
        EXPECT_NEAR(look.bounds.max.y, 0.0f, 1e-4) << name;
        EXPECT_NEAR(look.parts[1].offset.x, 0.1f, 1e-4) << name;  // every part moves along
    }
}

// Each pair is the body of "sprites" and a text the refusal must give. Where two keys clash, as
// image with shape, the message names the key that has no place there.
TEST(SpriteLooks, BadLooksNameTheFileTheLookAndTheKey) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"a": {"shape": "blob"}})", "looks.json: sprite \"a\", shape: unknown shape \"blob\""},
        {R"({"a": {"colour": "#fff"}})", "looks.json: sprite \"a\": unknown key \"colour\""},
        {R"({"a": {"color": "red"}})", "looks.json: sprite \"a\", color: expected a colour"},
        {R"({"a": {"size": [1]}})", "looks.json: sprite \"a\", size: expected [x, y]"},
        {R"({"a": {"pivot": 0}})", "looks.json: sprite \"a\", pivot: expected [x, y]"},
        {R"({"a": {"like": "b"}, "b": {"like": "a"}})", "goes round in a loop"},
        {R"({"a": {"like": "zz"}})", "looks.json: sprite \"a\", like: no sprite named \"zz\""},
        {R"({"a": {"parts": [{"label": "x"}]}})",
         "looks.json: sprite \"a\", part 1: unknown key \"label\""},
        {R"({"a": {"image": "x.svg", "shape": "rect"}})",
         "looks.json: sprite \"a\", shape: a look with an image has no shape"},
        {R"({"a": {"image": "../../etc/passwd"}})", "leaves assets/art/"},
        {R"({"a": {"image": "/etc/passwd"}})", "must be a path under assets/art/"},
        {R"({"a": {"image": ""}})", "image: expected a file under assets/art/"},
        {R"({"a": {"image": "x.svg", "frame": -1}})", "frame: expected a frame number from 0"},
        {R"({"a": {"frame": 2}})", "frame: only a look with an image has frames"},
        {R"({"a": {"image": "x.svg", "size": [0, 1]}})", "an image needs a width and a height"},
    };
    for (const auto& [sprites, message] : cases) {
        // The JSON itself is valid in each case, so the refusal comes from the library and not
        // from the parser.
        ExpectRefused<AssetError>(
            [&] { SpriteLibrary(Json{{"sprites", Json::parse(sprites)}}, "looks.json"); },
            {message}, sprites);
    }
}

TEST(SpriteLooks, FillsCutShapesByHalfPlanesAndSweeps) {
    const std::vector<Vec2> square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The left half of the square.
    const std::vector<Vec2> left = ClipHalfPlane(square, {0, 0}, {-1, 0});
    // The normal points to the side that is kept. The cut adds (0, -1) and (0, 1) and drops the
    // two right corners, so four points remain.
    ASSERT_EQ(left.size(), 4u);
    for (const Vec2& p : left) EXPECT_LE(p.x, 1e-6f);
    // A quarter sweep clockwise from the top ends at the right edge, on the
    // square's boundary all the way.
    const std::vector<Vec2> arc = RadialSweep(square, {0, 0}, 90, -90);
    ASSERT_GE(arc.size(), 3u);
    EXPECT_NEAR(arc.front().x, 0, 1e-5);
    EXPECT_NEAR(arc.front().y, 1, 1e-5);
    EXPECT_NEAR(arc.back().x, 1, 1e-5);
    EXPECT_NEAR(arc.back().y, 0, 1e-5);
    for (const Vec2& p : arc) {
        // On this square's boundary the larger of |x| and |y| is 1. The centre would give 0, so
        // the sweep returns the rim without the centre point.
        EXPECT_NEAR(std::max(std::fabs(p.x), std::fabs(p.y)), 1.0f, 1e-4);
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_GE(p.y, -1e-5f);
    }
}

}  // namespace
}  // namespace vb::test
