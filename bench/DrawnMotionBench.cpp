// How evenly what the physics steps move is drawn. The steps come at 50 a second and the frames
// at 60: drawn where the steps leave it, a body at constant speed stands still one frame in six.
// Drawn between its last two steps (PhysicsWorld::DrawnPlacement), it moves the same way every
// frame, and so does the view that follows it.
//
// Printed after the benchmarks, for 600 frames of a body at 3 units a second: the spread of its
// frame-to-frame step (largest less smallest, over the mean step), drawn and where the steps
// leave it; the same for the view of a camera that follows the body (eased in, as the levels'
// cameras do) and of one that follows an object the steps move (the PC build's camera target);
// and the ratios of each drawn spread to the steps' own (the aim: 0 within rounding, under
// 0.001). The benchmarks time the drawing's placing of 1,000 moving bodies against the frame
// that moves them, drawing left out (the aim: at most 0.1 of it; it runs only in frames that
// are drawn, whose drawing costs far more).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Ratio.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/VirtualCamera.hpp"

namespace vb {
namespace {

constexpr float kSpeed = 3.0f;
constexpr int kFrames = 600;
constexpr int kBodies = 1000;

// Moves its object by a fixed amount in each physics step, as the PC build's camera target does.
class StepMover : public Component {
  public:
    Vec2 perStep{};
    void OnPhysicsStep() override { transform().Translate(perStep); }
};

struct World {
    HeadlessBackend backend;
    Engine engine;
    World() {
        engine.SetBackend(&backend);
        GameObject& camera = engine.CreateObject("Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
    }
    GameObject& Body(Vec2 at, Vec2 velocity) {
        GameObject& o = engine.CreateObject("Body");
        o.transform().SetPosition(at);
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetGravityScale(0.0f);
        rb.SetVelocity(velocity);
        o.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
        return o;
    }
    void Frame() { engine.Frame(HeadlessBackend::kFrameTime); }
};

// The spread of frame-to-frame steps: largest less smallest, over their mean.
class Spread {
  public:
    void Add(float at) {
        if (count_++ > 0) {
            const float step = at - last_;
            least_ = std::min(least_, step);
            most_ = std::max(most_, step);
            sum_ += step;
        }
        last_ = at;
    }
    double Of() const {
        const double mean = sum_ / std::max(count_ - 1, 1);
        return mean > 0 ? (most_ - least_) / mean : 0.0;
    }

  private:
    int count_ = 0;
    float last_ = 0, least_ = 1e9f, most_ = -1e9f;
    double sum_ = 0;
};

struct Spreads {
    double drawn = 0, stepped = 0;
};

// A body, or an object the steps move, followed by an eased camera: the spread of the drawn
// place and the view against the steps' place and the camera's own.
void Measure(Spreads& place, Spreads& view, bool body) {
    World w;
    GameObject& target = body ? w.Body({}, {kSpeed, 0.0f}) : w.engine.CreateObject("Target");
    if (!body) target.AddComponent<StepMover>().perStep = {kSpeed * 0.02f, 0.0f};
    auto& follow = w.engine.CreateObject("Follow").AddComponent<VirtualCamera>();
    follow.SetFollow(&target);
    follow.damping = 0.15f;
    const PhysicsWorld& physics = w.engine.GetSystem<PhysicsWorld>();
    RenderSystem& render = w.engine.GetSystem<RenderSystem>();
    const GameObject& camera = *w.engine.FirstObject([](GameObject& o) { return o.Name() == "Camera"; });
    for (int i = 0; i < 90; ++i) w.Frame();  // the camera eased in
    Spread drawn, stepped, drawnView, cameraView;
    for (int i = 0; i < kFrames; ++i) {
        w.Frame();
        drawn.Add(physics.DrawnPosition(target).x);
        stepped.Add(target.transform().Position().x);
        drawnView.Add(render.CurrentView().center.x);
        cameraView.Add(camera.transform().Position().x);
    }
    place = {drawn.Of(), stepped.Of()};
    view = {drawnView.Of(), cameraView.Of()};
}

// A thousand bodies moving across a field.
struct Field : World {
    Field() {
        for (int i = 0; i < kBodies; ++i)
            Body({static_cast<float>(i % 40), static_cast<float>(i / 40)}, {kSpeed, 0.5f});
        Frame();
        Frame();
    }
};

void BM_Frame_1000MovingBodies(benchmark::State& state) {
    Field f;
    for (auto _ : state) f.Frame();
}
BENCHMARK(BM_Frame_1000MovingBodies)->MinTime(0.1)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_DrawnPlacement_1000MovingBodies(benchmark::State& state) {
    Field f;
    const PhysicsWorld& physics = f.engine.GetSystem<PhysicsWorld>();
    int frame = 0;
    for (auto _ : state) {
        // Between frames, so that the bodies stand between two steps in different ways.
        if (++frame % 16 == 0) {
            state.PauseTiming();
            f.Frame();
            state.ResumeTiming();
        }
        const PhysicsWorld::DrawnPlacement between(physics);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawnPlacement_1000MovingBodies)->MinTime(0.1)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vb

int main(int argc, char** argv) {
    const int status = vb::bench::RunWithRatios(
        argc, argv,
        {{"BM_DrawnPlacement_1000MovingBodies", "BM_Frame_1000MovingBodies",
          "placing 1,000 moving bodies for drawing / their frame (aim: at most 0.1)"}},
        {.interleave = true});
    const auto line = [](const char* what, const vb::Spreads& s) {
        std::printf("%s: step spread drawn %.5f, where the steps leave it %.5f\n", what, s.drawn,
                    s.stepped);
        std::printf("ratio %s, drawn step spread / the steps' own (aim: under 0.001): %.5f\n", what,
                    s.stepped > 0 ? s.drawn / s.stepped : 0.0);
    };
    vb::Spreads body, bodyView, target, targetView;
    vb::Measure(body, bodyView, true);
    vb::Measure(target, targetView, false);
    line("a body at 3 units a second", body);
    line("the view following it", bodyView);
    line("the view following an object the steps move", targetView);
    return status;
}
