// Drawing between physics steps: the steps come at 50 a second and the frames at 60, so what
// the steps move is drawn between its last two places, and moves the same way every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "DrawWorld.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/VirtualCamera.hpp"

namespace vb::test {
namespace {

GameObject& MovingBody(TestWorld& w, Vec2 velocity, const char* look = "") {
    GameObject& o = w.Make("Body");
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0.0f);
    rb.SetLinearDrag(0.0f);
    rb.SetVelocity(velocity);
    o.AddComponent<BoxCollider2D>();
    if (*look) o.AddComponent<SpriteRenderer>().sprite = look;
    return o;
}

// Moves its object by a fixed amount in each physics step, as the camera target does.
class StepMover : public Component {
  public:
    Vec2 perStep{};
    void OnPhysicsStep() override { transform().Translate(perStep); }
};

// The largest and smallest of the frame-to-frame moves, along x.
struct Steps {
    float least = 1e9f, most = -1e9f;
    void Add(float step) {
        least = std::min(least, step);
        most = std::max(most, step);
    }
};

// Over `frames` frames, the moves of what `drawn` and `stepped` read (x of a place).
template <class Drawn, class Stepped>
std::pair<Steps, Steps> Track(TestWorld& w, int frames, Drawn drawn, Stepped stepped) {
    Steps a, b;
    float lastA = drawn(), lastB = stepped();
    for (int frame = 0; frame < frames; ++frame) {
        w.Step();
        const float x = drawn(), y = stepped();
        a.Add(x - lastA);
        b.Add(y - lastB);
        lastA = x;
        lastB = y;
    }
    return {a, b};
}

TEST(DrawnMotion, ABodyMovingSteadilyIsDrawnMovingTheSameWayEveryFrame) {
    TestWorld w;
    GameObject& body = MovingBody(w, {3.0f, 0.0f});
    const PhysicsWorld& physics = w.engine.GetSystem<PhysicsWorld>();
    w.Step(10);
    const auto [drawn, stepped] = Track(
        w, 120, [&] { return physics.DrawnPosition(body).x; },
        [&] { return body.transform().Position().x; });
    const float perFrame = 3.0f / 60.0f;
    EXPECT_NEAR(drawn.least, perFrame, 1e-4f);
    EXPECT_NEAR(drawn.most, perFrame, 1e-4f);
    // Where the steps leave it, it stands still one frame in six.
    EXPECT_EQ(stepped.least, 0.0f);
}

// The picture shows the same: a square on a fast body advances by the same number of pixels
// every frame, while the game, the dump and replays see only the steps' places.
TEST(DrawnMotion, TheDrawnPictureMovesEvenlyAndTheGameKeepsTheStepsPlaces) {
    DrawWorld w;
    w.MakeCamera();  // 18 pixels a unit
    GameObject& body = MovingBody(w.world, {20.0f, 0.0f}, "red");
    body.transform().SetPosition({-8.0f, 0.0f});
    TestWorld plain;  // the same body, never drawn
    GameObject& twin = MovingBody(plain, {20.0f, 0.0f});
    twin.transform().SetPosition({-8.0f, 0.0f});

    const auto leftEdge = [&] {
        for (int x = 0; x < 320; ++x)
            if (w.Rgb(x, 90) == std::array<int, 3>{255, 0, 0}) return x;
        return -1;
    };
    w.Step(3);
    plain.Step(3);
    int last = leftEdge();
    for (int frame = 0; frame < 24; ++frame) {
        w.Step();
        plain.Step();
        const int edge = leftEdge();
        ASSERT_GE(edge, 0);
        EXPECT_NEAR(edge - last, 20.0 * 18.0 / 60.0, 1.0) << "frame " << frame;  // 6 pixels
        last = edge;
        EXPECT_EQ(body.transform().Position(), twin.transform().Position());
        EXPECT_EQ(body.transform().Position(), body.GetComponent<Rigidbody2D>()->Position());
    }
}

TEST(DrawnMotion, ABodyMovedByCodeIsDrawnWhereItStands) {
    TestWorld w;
    GameObject& body = MovingBody(w, {3.0f, 0.0f});
    const PhysicsWorld& physics = w.engine.GetSystem<PhysicsWorld>();
    w.Step(7);
    body.transform().SetPosition({40.0f, 2.0f});  // a teleport between two frames
    EXPECT_EQ(physics.DrawnPosition(body), Vec2(40.0f, 2.0f));
    // It moves on from there, never drawn back on the way it came.
    float last = 40.0f;
    for (int frame = 0; frame < 12; ++frame) {
        w.Step();
        const float x = physics.DrawnPosition(body).x;
        EXPECT_GE(x, last);
        EXPECT_LE(x - last, 3.0f / 60.0f + 1e-4f);
        last = x;
    }
}

// The drawn view follows the target where it is drawn: a body, or an object that moves in the
// physics steps, snapped to or eased after. The camera itself keeps to the target's own place.
TEST(DrawnMotion, TheViewFollowsATargetThatTheStepsMoveEvenly) {
    struct Case {
        const char* name;
        bool body;
        float damping;
    };
    for (const Case& c : {Case{"a body, snapped to", true, 0.0f}, Case{"a body, eased after", true, 0.15f},
                          Case{"a stepped object, eased after", false, 0.15f}}) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        GameObject& cameraObject = w.Make("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>();
        GameObject* target = nullptr;
        if (c.body) {
            target = &MovingBody(w, {3.0f, 0.0f});
        } else {
            target = &w.Make("Target");
            target->AddComponent<StepMover>().perStep = {3.0f * 0.02f, 0.0f};
        }
        auto& follow = w.Make("Follow").AddComponent<VirtualCamera>();
        follow.SetFollow(target);
        follow.damping = c.damping;
        RenderSystem& render = w.engine.GetSystem<RenderSystem>();
        w.Step(90);  // eased in by now
        const auto [view, camera] = Track(
            w, 60, [&] { return render.CurrentView().center.x; },
            [&] { return cameraObject.transform().Position().x; });
        const float perFrame = 3.0f / 60.0f;
        EXPECT_NEAR(view.least, perFrame, 2e-4f);
        EXPECT_NEAR(view.most, perFrame, 2e-4f);
        EXPECT_GT(camera.most - camera.least, perFrame / 5);  // the steps' own unevenness
    }
}

}  // namespace
}  // namespace vb::test
