#pragma once
// A bank floor loaded as the game loads it, with the player standing where the
// test says, and a player's hands: clicks, drags and taps at screen points.
#include <stdexcept>
#include <string>
#include <vector>

#include "ServicesWorld.hpp"
#include "platform/SceneFile.hpp"
#include "platform/ui/RectTransform.hpp"
#include "session/GameController.hpp"

namespace vb::test {

class PuzzleFloor {
  public:
    PuzzleFloor(const std::string& name, bool mobile, std::uint64_t seed = 1)
        : world(name, mobile, seed) {
        SaveSystem::SetSaveListener([this](const SaveData& d) { saves.push_back(d); });
    }
    ~PuzzleFloor() { SaveSystem::SetSaveListener({}); }

    // The floor, with the player spawned at `spawn`; its guards stand down.
    void Open(const std::string& scene, Vec2 spawn) {
        Save().lastChackPointPos = spawn;
        world.w.engine.LoadSceneNow(scene);
        Step();
        if (GameObject* cops = world.w.engine.ActiveScene().FindPath("Cops"))
            cops->SetActive(false);
    }

    void Step(int frames = 1) { world.w.Step(frames); }
    void Seconds(double s) { world.w.StepSeconds(s); }
    SaveData& Save() { return world.Save(); }

    GameObject& Find(const std::string& path) {
        GameObject* o = world.w.engine.ActiveScene().FindPath(path);
        if (!o) throw std::runtime_error("no " + path + " in " + Scenes::ActiveName());
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error("nothing of that kind on " + path);
        return *c;
    }
    GameObject& Player() {
        GameObject* p = FindWithTag("Player");
        if (!p) throw std::runtime_error("no player");
        return *p;
    }
    // Puts the player somewhere and lets the physics notice.
    void MovePlayer(Vec2 to) {
        Player().transform().SetPosition(to);
        Step(2);
    }
    void PressKey(Key key) {
        world.w.Press(key);
        Step();
        world.w.Release(key);
        Step();
    }

    // The middle of a UI element on the screen.
    Vec2 ScreenPoint(GameObject& element) {
        const RectTransform& rect = *element.GetComponent<RectTransform>();
        return rect.LocalToScreen().Apply(rect.LocalRect().Center());
    }
    void PointAt(Vec2 at) {
        world.w.input().SetPointer(at);
        Step();
    }
    void Click(Vec2 at) {
        PointAt(at);
        world.w.Press(Key::Mouse0);
        Step();
        world.w.Release(Key::Mouse0);
        Step();
    }
    void Click(GameObject& element) { Click(ScreenPoint(element)); }
    // Presses at `from`, passes over `via` in order and lets go at the last.
    void Drag(Vec2 from, const std::vector<Vec2>& via) {
        PointAt(from);
        world.w.Press(Key::Mouse0);
        Step();
        for (Vec2 p : via) PointAt(p);
        world.w.Release(Key::Mouse0);
        Step();
    }
    void Tap(Vec2 at, int finger = 0) {
        world.w.Touch(TouchEvent::Phase::Down, finger, at);
        Step();
        world.w.Touch(TouchEvent::Phase::Up, finger, at);
        Step();
    }

    float Clock() const { return Time::TimeScale(); }
    bool CanPause() const { return GameController::Instance()->CanPause(); }

    ServicesWorld world;
    std::vector<SaveData> saves;
};

}  // namespace vb::test
