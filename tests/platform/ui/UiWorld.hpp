#pragma once
// A test world with one overlay canvas (1280 x 720 reference) and helpers
// that place elements by their middle, counted from the canvas's middle.
#include <string>
#include <vector>

#include "platform/Fields.hpp"
#include "platform/render/DrawWorld.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/RectTransform.hpp"

namespace vb::test {

// Records the operations and pointer events that reach it.
class UiProbe : public Component,
                public IPointerDownHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
  public:
    int hits = 0;
    std::vector<Json> values;
    std::vector<std::string> events;

    void Describe(Fields& f) override {
        f.Operation("Hit", &UiProbe::Hit);
        f.Operation("Value", &UiProbe::Value);
        f.Operation("Flag", &UiProbe::Flag);
        f.Operation("Index", &UiProbe::Index);
    }
    void Hit() { ++hits; }
    void Value(float v) { values.push_back(v); }
    void Flag(bool v) { values.push_back(v); }
    void Index(int v) { values.push_back(v); }

    bool listenDrags = false;
    void OnPointerDown(const PointerEventData&) override {
        if (listenDrags) events.push_back("down");
    }
    void OnBeginDrag(const PointerEventData& e) override { events.push_back("begin@" + Where(e)); }
    void OnDrag(const PointerEventData& e) override { events.push_back("drag@" + Where(e)); }
    void OnEndDrag(const PointerEventData& e) override { events.push_back("end@" + Where(e)); }

  private:
    static std::string Where(const PointerEventData& e) {
        return std::to_string(static_cast<int>(e.position.x)) + "," +
               std::to_string(static_cast<int>(e.position.y));
    }
};

class UiWorld : public DrawWorld {
  public:
    explicit UiWorld(Vec2 screen = {1280, 720}, bool draw = false)
        : DrawWorld(screen, draw),
          canvasObject(world.Make("Canvas")),
          canvas(canvasObject.AddComponent<Canvas>()),
          probeObject(world.Make("Probe")),
          probe(probeObject.AddComponent<UiProbe>()) {}

    // An element of `size` whose middle sits `at` from its parent's middle.
    GameObject& Element(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o = world.Make(name, parent ? parent : &canvasObject);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return o;
    }
    // The screen point of an element's own point (its middle by default).
    static Vec2 Screen(const GameObject& o, Vec2 local = {}) {
        return o.GetComponent<RectTransform>()->LocalToScreen().Apply(local);
    }
    // A binding to the probe, as a scene writes it.
    static Json BindProbe(const char* operation) {
        return Json::array({{{"target", "Probe"}, {"operation", operation}}});
    }

    GameObject& canvasObject;
    Canvas& canvas;
    GameObject& probeObject;
    UiProbe& probe;
};

}  // namespace vb::test
