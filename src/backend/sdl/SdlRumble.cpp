/*
 * Turns each kind of haptic feedback into one timed rumble of a game controller. Nothing is kept
 * between calls: the devices are looked through afresh every time, so a controller plugged in
 * later is found too.
 */
#include "backend/sdl/SdlRumble.hpp"

#include <SDL.h>

namespace vb {
namespace {

class SdlRumble final : public HapticsDevice {
public:
    void Play(HapticKind kind) override {
        // Low- and high-frequency motor strength and length, by kind of feedback.
        struct Pulse {
            Uint16 low, high;
            Uint32 ms;
        };
        Pulse pulse{};
        switch (kind) {
            // Strengths run from 0 to 0xFFFF, so the heavy impact drives the low motor at about
            // 75% and the high one fully, for 180 ms.
            case HapticKind::LightImpact: pulse = {0x2000, 0x4000, 60}; break;
            case HapticKind::MediumImpact: pulse = {0x6000, 0x8000, 110}; break;
            case HapticKind::HeavyImpact: pulse = {0xC000, 0xFFFF, 180}; break;
            case HapticKind::Vibrate: pulse = {0xA000, 0xA000, 400}; break;
        }
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            // Joystick indexes also cover devices SDL has no controller mapping for; those are
            // passed over, and the search ends at the first real controller.
            if (!SDL_IsGameController(i)) continue;
            // Opening an open controller only counts a reference.
            if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
                SDL_GameControllerRumble(pad, pulse.low, pulse.high, pulse.ms);
                SDL_GameControllerClose(pad);
            }
            return;
        }
    }
};

}  // namespace

std::unique_ptr<HapticsDevice> MakeSdlRumbleDevice() { return std::make_unique<SdlRumble>(); }

}  // namespace vb
