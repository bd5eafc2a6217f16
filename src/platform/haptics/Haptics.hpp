#pragma once
// Haptic feedback: impacts of three strengths and the device's vibration.
// On a phone these are the haptics plug-in and the vibrator; on a desktop, a
// game controller's rumble where one is connected; headless, a record of
// what was asked, for tests.
#include <memory>
#include <vector>

#include "platform/Engine.hpp"

namespace vb {

enum class HapticKind { LightImpact, MediumImpact, HeavyImpact, Vibrate };

class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual void Play(HapticKind kind) = 0;
};

class Haptics : public System {
public:
    explicit Haptics(Engine& engine) : System(engine) {}

    void SetDevice(std::unique_ptr<HapticsDevice> device) { device_ = std::move(device); }
    void Play(HapticKind kind);
    // Everything asked for so far, in order.
    const std::vector<HapticKind>& Played() const { return played_; }

    static Haptics& Get() { return Engine::Current().GetSystem<Haptics>(); }

private:
    std::unique_ptr<HapticsDevice> device_;
    std::vector<HapticKind> played_;
};

}  // namespace vb
