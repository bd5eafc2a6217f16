#pragma once
// Small pieces the physics tests build their worlds from.
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.hpp"
#include "platform/Layers.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace vb::test {

// Writes down every physics callback its object gets, as "enter Wall",
// "stay Wall", "exit Wall", "contact Wall" (the other object's name), and
// runs an optional reaction.
class Recorder : public Component {
public:
    std::vector<std::string> log;
    std::function<void(const std::string& what, Collider2D& other)> react;
    std::vector<Collision2D> contacts;

    int Count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : log) n += e == entry;
        return n;
    }
    int CountPrefix(const std::string& prefix) const {
        int n = 0;
        for (const std::string& e : log) n += e.rfind(prefix, 0) == 0;
        return n;
    }

    void OnContact(const Collision2D& c) override {
        contacts.push_back(c);
        Note("contact", *c.collider);
    }
    void OnTriggerEnter(Collider2D& other) override { Note("enter", other); }
    void OnTriggerStay(Collider2D& other) override { Note("stay", other); }
    void OnTriggerExit(Collider2D& other) override { Note("exit", other); }

private:
    void Note(const std::string& what, Collider2D& other) {
        log.push_back(what + " " + other.gameObject().Name());
        if (react) react(what, other);
    }
};

struct Kit {
    TestWorld& w;

    PhysicsWorld& world() { return w.engine.GetSystem<PhysicsWorld>(); }

    GameObject& Object(const std::string& name, Vec2 position, const std::string& layer = "Default") {
        GameObject& o = w.Make(name);
        o.transform().SetPosition(position);
        o.SetLayer(std::max(0, Layers::NameToLayer(layer)));
        return o;
    }
    Rigidbody2D& Body(GameObject& o, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetBodyType(type);
        return rb;
    }
    BoxCollider2D& Box(GameObject& o, Vec2 size = {1, 1}, bool trigger = false) {
        auto& c = o.AddComponent<BoxCollider2D>();
        c.SetSize(size);
        c.SetIsTrigger(trigger);
        return c;
    }
    CircleCollider2D& Circle(GameObject& o, float radius = 0.5f, bool trigger = false) {
        auto& c = o.AddComponent<CircleCollider2D>();
        c.SetRadius(radius);
        c.SetIsTrigger(trigger);
        return c;
    }
    Recorder& Record(GameObject& o) { return o.AddComponent<Recorder>(); }

    // Sets the scene's tile map and builds its walls, as loading a scene does.
    std::vector<GameObject*> Walls(TileMap map) {
        Scene& scene = w.engine.ActiveScene();
        scene.SetTiles(std::move(map));
        std::vector<GameObject*> walls = world().BuildTileWalls(scene);
        w.engine.Wake(walls);
        return walls;
    }
};

// A map from rows, "#" a wall tagged "TileWall2" on the layer "Wall", "."
// floor; the top-left corner at `origin`, one unit per cell.
inline TileMap MakeMap(std::vector<std::string> rows, Vec2 origin = {0, 0}) {
    TileMap map;
    map.origin = origin;
    map.rows = std::move(rows);
    map.legend['#'] = {TileKind::Role::Wall, "TileWall2", "Wall"};
    map.legend['.'] = {TileKind::Role::Floor, "TileFloor2", "Floor"};
    return map;
}

}  // namespace vb::test
