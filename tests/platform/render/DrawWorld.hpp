#pragma once
// A test world that draws: a headless engine whose frames go into a small
// off-screen image, with solid test looks, and input given frame by frame.
#include <functional>
#include <vector>

#include "TestWorld.hpp"
#include "platform/Camera.hpp"

namespace vb::test {

class DrawWorld {
  public:
    explicit DrawWorld(Vec2 screen = {320, 180}, bool draw = true) : backend(screen, draw) {
        world.engine.SetBackend(&backend);
        world.engine.AddInputFeed([this](InputState& in, std::uint64_t) {
            for (auto& f : next_) f(in);
            next_.clear();
        });
    }

    // Input for the next frame (the frame forgets what went down before it).
    void Next(std::function<void(InputState&)> f) { next_.push_back(std::move(f)); }
    void PointerAt(Vec2 p) {
        Next([p](InputState& in) { in.SetPointer(p); });
    }
    void Press(Vec2 p) {
        Next([p](InputState& in) {
            in.SetPointer(p);
            in.SetKey(Key::Mouse0, true);
        });
    }
    void Release(Vec2 p) {
        Next([p](InputState& in) {
            in.SetPointer(p);
            in.SetKey(Key::Mouse0, false);
        });
    }
    void Click(Vec2 p) {
        Press(p);
        Step();
        Release(p);
        Step();
    }
    void Step(int frames = 1) { world.Step(frames); }

    // A camera looking at the origin: 10 units high.
    Camera& MakeCamera(float orthographicSize = 5.0f, Color background = Color::Black()) {
        GameObject& o = world.Make("Camera");
        o.SetTag("MainCamera");
        Camera& c = o.AddComponent<Camera>();
        c.orthographicSize = orthographicSize;
        c.backgroundColor = background;
        return c;
    }

    // RGB of a pixel of the last frame, origin bottom-left.
    std::array<int, 3> Rgb(int x, int y) const {
        const auto p = backend.PixelAt(x, y);
        return {p[0], p[1], p[2]};
    }
    std::array<int, 3> Rgb(Vec2 p) const {
        return Rgb(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    ScopedAssetRoot root{std::filesystem::path(VB_TEST_DATA) / "draw"};
    HeadlessBackend backend;
    TestWorld world;

  private:
    std::vector<std::function<void(InputState&)>> next_;
};

}  // namespace vb::test
