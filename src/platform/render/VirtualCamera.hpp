#pragma once
// A virtual camera: the live one with the highest priority steers the main
// camera after every frame. It follows its `follow` target (snapping, or
// easing in over about `damping` seconds) and shakes the drawn view by its
// noise: amplitude 1 moves the view about 0.12 units. The shake is drawn
// only; it does not move the camera that turns the pointer into world
// points.
//
// The drawn view follows the target where it is drawn, too: a target that the
// physics steps move (a body, or an object placed in OnPhysicsStep) is drawn
// between its places after the last two steps, by the clock's fraction of the
// next step, and the view eases after that place the way the camera eases
// after the target's own. The camera itself, and so the pointer's world
// point, keeps to the target's own place.
#include "platform/Component.hpp"
#include "platform/Fields.hpp"

namespace vb {

class VirtualCamera : public Component {
  public:
    Ref<GameObject> follow;
    int priority = 10;
    Vec2 followOffset{};
    float damping = 0.0f;
    float noiseAmplitude = 0.0f;
    float noiseFrequency = 1.0f;
    // Half the visible height it asks of the camera; 0 leaves the camera's.
    float orthographicSize = 0.0f;

    void Describe(Fields& f) override {
        f("follow", follow)("priority", priority)("followOffset", followOffset)("damping", damping)(
            "noiseAmplitude", noiseAmplitude)("noiseFrequency", noiseFrequency)("orthographicSize",
                                                                                orthographicSize);
    }

    void SetFollow(GameObject* target) { follow = target; }
    GameObject* Follow() const { return follow.Get(); }

    // Sign in and out with their system; a subclass that overrides them calls them.
    void OnActivated() override;
    void OnDeactivated() override;
    // Creation order: the first made wins a tie of priorities.
    std::uint64_t Serial() const { return serial_; }

    // Where the noise pushes the view at a moment of real time, in world units.
    Vec2 NoiseOffset(double time) const;
    // Moves towards the target over a frame of `dt` seconds (snaps the first time);
    // `stepFraction` is the clock's fraction of the next physics step.
    void UpdateFollow(float dt, float stepFraction = 1.0f);
    // Notes where the target stands after a physics step.
    void NoteStep();
    // How far the drawn view stands from the camera's own place (see above).
    Vec2 DrawnOffset() const { return drawnOffset_; }

    static constexpr float kUnitsPerAmplitude = 0.12f;

  private:
    static inline std::uint64_t nextSerial_ = 0;
    std::uint64_t serial_ = nextSerial_++;
    bool placed_ = false;
    // The target's places after the last two steps, while it has one and only steps moved it.
    const GameObject* stepped_ = nullptr;
    Vec2 stepFrom_{};
    Vec2 stepTo_{};
    Vec2 drawnOffset_{};
};

}  // namespace vb
