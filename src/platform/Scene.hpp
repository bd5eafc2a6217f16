#pragma once
// A scene: the objects of one level or menu, and its tile map.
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

    const std::optional<TileMap>& Tiles() const { return tiles_; }
    void SetTiles(TileMap tiles) { tiles_ = std::move(tiles); }

private:
    friend class Engine;
    friend class GameObject;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::optional<TileMap> tiles_;
};

}  // namespace vb
