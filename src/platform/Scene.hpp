#pragma once
// A scene: the objects of one level or menu, and its tile maps.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/TileMap.hpp"

namespace vb {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }

    // Objects without a parent, in creation order.
    std::vector<GameObject*> RootObjects() const;
    // Every object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    // An object by its path from the scene's root ("Canvas/PausePanel").
    GameObject* FindPath(std::string_view path) const;

    // The tile maps, in the order the scene file gives them.
    const std::vector<TileMap>& TileMaps() const { return tiles_; }
    // The first map, or null without one.
    const TileMap* Tiles() const { return tiles_.empty() ? nullptr : &tiles_.front(); }
    // Makes `tiles` the only map.
    void SetTiles(TileMap tiles) {
        tiles_.clear();
        tiles_.push_back(std::move(tiles));
    }
    // Replaces the map of the same name, or adds it after the others.
    void PutTiles(TileMap tiles) {
        for (TileMap& t : tiles_)
            if (t.name == tiles.name) {
                t = std::move(tiles);
                return;
            }
        tiles_.push_back(std::move(tiles));
    }

private:
    friend class Engine;
    friend class GameObject;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<TileMap> tiles_;
};

}  // namespace vb
