/*
 * Turns a kind of haptic feedback into one rumble pulse: a switch picks the strengths and the
 * length, and the backend given at construction shakes the leading pad.
 */
#include "backend/sdl/SdlRumble.hpp"

#include "backend/sdl/SdlBackend.hpp"
#include "platform/Input.hpp"

namespace vb {
namespace {

class SdlRumble final : public HapticsDevice {
public:
    explicit SdlRumble(SdlBackend& backend) : backend_(backend) {}

    void Play(HapticKind kind) override {
        // Low- and high-frequency motor strength and length, by kind of feedback.
        struct Pulse {
            float low, high;
            double seconds;
        };
        // Zeroed first, so a kind without a case below asks for no strength and no time instead of
        // reading unset values.
        Pulse pulse{};
        switch (kind) {
            case HapticKind::LightImpact: pulse = {0.125f, 0.25f, 0.06}; break;
            case HapticKind::MediumImpact: pulse = {0.375f, 0.5f, 0.11}; break;
            case HapticKind::HeavyImpact: pulse = {0.75f, 1.0f, 0.18}; break;
            case HapticKind::Vibrate: pulse = {0.625f, 0.625f, 0.4}; break;
        }
        const int leader = Input::LeadingPad();
        // A negative index means that no pad leads, and the request is dropped.
        if (leader >= 0) backend_.Rumble(leader, pulse.low, pulse.high, pulse.seconds);
    }

private:
    SdlBackend& backend_;
};

}  // namespace

std::unique_ptr<HapticsDevice> MakeSdlRumbleDevice(SdlBackend& backend) {
    return std::make_unique<SdlRumble>(backend);
}

}  // namespace vb
