// The game shows its characters, props, tiles and interface as drawn art. Every scene of the
// build is loaded and every template made (under a dormant holder, so nothing wakes), and every
// sprite that can show is gathered: each renderer's and image's own, each look its animator's
// states can give it, each tile of the floors. A gathered look must be a picture, without a
// letter or word standing for what it is, unless it is one of the few drawn better by code;
// and every picture of sprites.json must read, with the frame its look names.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "ServicesWorld.hpp"
#include "backend/sdl/ArtRaster.hpp"
#include "platform/Assets.hpp"
#include "platform/SceneFile.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/SpriteLook.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace vb::test {
namespace {

// Beams, rings, trails, lights, bars and flashes: shapes drawn by code.
const std::set<std::string> kDrawnByCode = {
    "light",          "vault_light",     "hint_glow",      "fx_shockwave",   "fx_dot",
    "armed_camera_range", "armed_camera_range_watching", "armed_camera_sweep", "explosion",
    "spark",          "boss_spark",
    "boss_crack",     "crack",           "boss_shadow",    "bullet_player",  "bullet_golden",
    "bullet_enemy",   "bullet_soldier",  "bullet_camera",  "bullet_minigun", "life_bar",
    "ui_ammo_bar",    "ui_reload_bar",   "ui_cooldown",    "ui_background",  "cursor_crosshair",
    "alarm_wash",     "floor_arrow"};
// Pictures whose text is what they tell the player, not what they are: the key to press,
// the arenas' numbers on the panel.
const std::set<std::string> kTextAllowed = {"ui_balloon_e", "arena_mini_1", "arena_mini_2",
                                            "arena_mini_3", "arena_mini_4"};

std::vector<std::string> BuildScenes() {
    std::vector<std::string> names;
    for (const Json& name : Assets::ReadJson("scenes.json").at("scenes"))
        for (const std::string suffix : {"", "_PC", "_Mobile"}) {
            const std::string scene = name.get<std::string>() + suffix;
            if (Assets::Exists("scenes/" + scene + ".json") &&
                std::find(names.begin(), names.end(), scene) == names.end())
                names.push_back(scene);
        }
    return names;
}

// Sprite names and where each was found.
using Shown = std::map<std::string, std::string>;

// What everything shows, and the look of each image that shades the whole screen behind a
// panel (stretched over a canvas or a template's root), by where it is.
struct Gathered {
    Shown shown;
    std::map<std::string, std::string> shades;
};

bool ShadesTheScreen(const GameObject& o) {
    const auto* rect = o.GetComponent<RectTransform>();
    const GameObject* parent = o.Parent();
    const auto* canvas = parent ? parent->GetComponent<Canvas>() : nullptr;
    if (canvas && canvas->renderMode == RenderMode::WorldSpace) return false;  // a board in the world
    const bool underScreen = !parent || canvas || !parent->GetComponent<RectTransform>();
    return rect && underScreen && rect->anchorMin == Vec2{0, 0} && rect->anchorMax == Vec2{1, 1} &&
           rect->sizeDelta == Vec2{0, 0};
}

void GatherAnimator(const Animator& animator, const std::string& own, const std::string& where,
                    Shown& shown) {
    if (!animator.controller.controller) return;
    const auto add = [&](const AnimatorLook& look) {
        if (!look.sprite || look.sprite->empty()) return;
        const std::string name =
            look.sprite->starts_with('~') ? own + look.sprite->substr(1) : *look.sprite;
        shown.emplace(name, where + " (animator " + animator.controller.controller->name + ")");
    };
    for (const AnimatorState& s : animator.controller.controller->states) {
        add(s.look);
        for (const auto& f : s.frames) add(f.look);
        for (const auto& v : s.variants) add(v.look);
    }
}

void GatherObject(const GameObject& o, const std::string& where, Gathered& all) {
    Shown& shown = all.shown;
    std::string own;
    if (const auto* r = o.GetComponent<SpriteRenderer>()) {
        own = r->sprite;
        if (!own.empty()) shown.emplace(own, where + ": " + o.Path());
    }
    if (const auto* i = o.GetComponent<Image>()) {
        if (!i->sprite.empty()) shown.emplace(i->sprite, where + ": " + o.Path());
        if (ShadesTheScreen(o)) all.shades.emplace(where + ": " + o.Path(), i->sprite);
    }
    if (const auto* a = o.GetComponent<Animator>())
        GatherAnimator(*a, a->OwnSprite(), where + ": " + o.Path(), shown);
    for (const GameObject* c : o.Children()) GatherObject(*c, where, all);
}

Gathered GatherEverything() {
    Gathered all;
    Shown& shown = all.shown;
    for (const std::string& scene : BuildScenes()) {
        ServicesWorld world{"art-" + scene};
        world.w.engine.LoadSceneNow(scene);
        for (const GameObject* root : world.w.engine.ActiveScene().RootObjects())
            GatherObject(*root, scene, all);
        for (const TileMap& map : world.w.engine.ActiveScene().TileMaps())
            for (const auto& [_, kind] : map.legend) {
                const std::string& name = kind.look.empty() ? kind.tag : kind.look;
                if (!name.empty()) shown.emplace(name, scene + " (tiles)");
            }
    }
    ServicesWorld world{"art-templates"};
    GameObject& dormant = world.w.Make("Dormant");
    dormant.SetActive(false);
    for (const auto& file : std::filesystem::directory_iterator(Assets::Path("templates"))) {
        const std::string name = file.path().stem().string();
        // A template that names objects of the scene it is made in is seen in that scene.
        try {
            GameObject& made =
                SceneFile::Instantiate(world.w.engine, TemplateRef{name}, std::nullopt, &dormant);
            GatherObject(made, "template " + name, all);
        } catch (const SceneError&) {
        }
    }
    return all;
}

TEST(GameArt, EverythingShownIsAPictureWithoutALetterForItsIdentity) {
    const SpriteLibrary looks = SpriteLibrary::Load();
    const Gathered all = GatherEverything();
    const Shown& shown = all.shown;
    ASSERT_GT(shown.size(), 150u);
    for (const auto& [name, where] : shown) {
        const SpriteLook* look = looks.Find(name);
        ASSERT_NE(look, nullptr) << where << " shows \"" << name << "\", which has no look";
        if (kDrawnByCode.contains(name)) continue;
        EXPECT_TRUE(look->image.has_value())
            << where << " shows \"" << name << "\", a shape recipe where it should be drawn art";
        if (!kTextAllowed.contains(name)) {
            EXPECT_TRUE(look->label.empty())
                << where << " shows \"" << name << "\" with the text \"" << look->label << "\"";
        }
    }
    // Every character is seen walking or running, and lying dead.
    // A shade over the whole screen is a plain rectangle or a look drawn by code: a panel's
    // picture stretched over it leaves the screen's corners bright round its rounded edges.
    EXPECT_GT(all.shades.size(), 10u);
    for (const auto& [where, sprite] : all.shades)
        EXPECT_TRUE(sprite.empty() || kDrawnByCode.contains(sprite))
            << where << " shades the screen with the picture \"" << sprite << "\"";
    for (const std::string base : {"player_0", "player_1", "player_2", "player_3", "cop",
                                   "security_guard", "soldier", "bomb_thrower", "bomb_thrower_card"}) {
        EXPECT_TRUE(shown.contains(base + "_walk_0") || shown.contains(base + "_run_0")) << base;
        EXPECT_TRUE(shown.contains(base + "_dead")) << base;
    }
}

TEST(GameArt, EveryPictureReadsWithTheFrameItsLookNames) {
    const SpriteLibrary looks = SpriteLibrary::Load();
    std::map<std::string, std::unique_ptr<ArtSheet>> sheets;
    int pictures = 0;
    for (const std::string& name : looks.Names()) {
        const SpriteLook& look = *looks.Find(name);
        if (!look.image) continue;
        ++pictures;
        auto& sheet = sheets[look.image->file];
        if (!sheet) {
            const std::string file = "art/" + look.image->file;
            ASSERT_TRUE(Assets::Exists(file)) << name << ": " << file << " is missing";
            sheet = std::make_unique<ArtSheet>(Assets::ReadText(file));
        }
        EXPECT_LT(look.image->frame, sheet->Frames(look.image->CellAspect()))
            << name << ": " << look.image->file << " holds no frame " << look.image->frame;
    }
    EXPECT_GT(pictures, 200);
}

}  // namespace
}  // namespace vb::test
