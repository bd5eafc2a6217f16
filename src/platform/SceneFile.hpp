#pragma once
// Scene files and templates (JSON).
//
// A scene, assets/scenes/NAME.json:
//   {"tilemap": {...}, "tilemaps": [{...}, ...], "objects": [object, ...]}
// or a platform overlay of another scene ("BankEntry_PC" over "BankEntry"):
//   {"base": "BankEntry", "objects": [more objects], "remove": [paths],
//    "override": {"Path/To/Object": edit, ...}, "tilemap": {...}}
// An object:
//   {"name": "Cop1", "template": "Cop", "tag": "Cop", "layer": "Enemy",
//    "active": true, "position": [x, y], "rotation": degrees, "scale": [x, y],
//    "components": [{"type": "CopController", "enabled": true, "copLife": 5}],
//    "set": {"CopController": {fields}, "Child/Path:SpriteRenderer": {fields}},
//    "children": [object, ...]}
// With "template", the template's tree is built first and the rest of the
// object edits it. A template, assets/templates/NAME.json, is one object.
// References are object paths: in a scene, from the scene's roots
// ("Canvas/PausePanel"); in a template, from the template's root ("." is
// the root itself, "Gun/Muzzle" a child); a leading '/' always means the
// scene. Where the scene has nothing at a path from its roots, the objects
// that survive scene changes are looked at: by their own path
// ("GameManager/HapticFeedbackManager") or by the path under one of their
// roots ("HapticFeedbackManager"), so a level can name the services kept
// from an earlier scene. A "comment" key is allowed anywhere.
//
// A tile map: {"name": "Yard", "cellSize": 1, "origin": [x, y],
//   "rows": ["####", "#.d#", "#==#"],
//   "legend": {"#": {"role": "wall", "tag": "TileWall2", "layer": "Wall"},
//              "d": {"role": "cover", "tag": "TileDesk", "layer": "Cover"},
//              "=": {"role": "marking", "tag": "TileStripe"},
//              ".": {"role": "floor", "tag": "TileFloor2", "look": "tile_carpet"}}}
// "origin" is the top-left corner of row 0, column 0; rows run down. Roles:
// a wall stops everything, cover (a desk) stops walking and its layer lets
// rounds fly over it, floor and marking are walked on; only wall and cover
// cells get colliders, and the navigation mesh leaves them out; with
// "trigger": margin they also get a trigger area that much wider all round
// (TileMap.hpp). The tag
// names the cells' look in sprites.json unless "look" names another (so a
// floor has its own colours whatever tags the game looks for); "tile_wall",
// "tile_cover", "tile_floor", "tile_marking" serve when it has none. Every character of the
// rows must be in the legend, except a space, which is an empty cell. A map
// has at least one row and one column and at most TileMap::kMaxSide of each,
// cells of 1/16 to 16 units and all of it within 100,000 units of the world's
// middle (and its maps together a navigation mesh the builder can grid);
// errors name the row and column, counted from 0. "tilemap" is the map
// named "" (its "name" may be left out); "tilemaps" lists more, each named
// once. An overlay's map replaces the base's map of the same name and adds
// the others. A scene holds at most 16 maps.
//
// Anything wrong (bad JSON, unknown component, key or field, a wrong type, a
// number out of its range, a reference to nothing, a template named that
// cannot be built) throws a SceneError naming the file, the object and the
// field; nothing of a scene that failed stays behind. An object's position
// lies within 100,000 units of the world's middle, its rotation within
// ±36,000 degrees and its scale within ±1,000.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/Assets.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"

namespace vb {

using SceneError = AssetError;

namespace SceneFile {
// Builds a scene's objects, dormant (no hooks have run).
std::unique_ptr<Scene> Build(Engine& engine, const std::string& name, int buildIndex);
// Builds a template's tree, awake, in the active scene (or under `parent`),
// at the given world placement, or at the template's own without one.
GameObject& Instantiate(Engine& engine, const TemplateRef& templ,
                        std::optional<std::pair<Vec2, float>> placement, GameObject* parent);
// Whether the template's root, as built, is active and holds an enabled component of
// the type; a template that cannot be built throws as Instantiate would.
bool TemplateRootHas(Engine& engine, const TemplateRef& templ, std::string_view type);
// Sets a component's fields from JSON, as the loader would; references
// resolve from the scene's roots. `where` names the caller in errors.
void ApplyFields(Component& component, const Json& fields, const std::string& where);
TileMap ParseTileMap(const Json& j, const std::string& where);
}  // namespace SceneFile

// A fresh copy of a template at a world position and rotation.
inline GameObject& Instantiate(const TemplateRef& templ, Vec2 position, float rotation = 0.0f,
                               GameObject* parent = nullptr) {
    return SceneFile::Instantiate(Engine::Current(), templ, std::pair{position, rotation}, parent);
}
// A fresh copy at the template's own position and rotation.
inline GameObject& Instantiate(const TemplateRef& templ) {
    return SceneFile::Instantiate(Engine::Current(), templ, std::nullopt, nullptr);
}

}  // namespace vb
