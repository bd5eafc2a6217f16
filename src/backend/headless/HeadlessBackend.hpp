#pragma once
// The backend of tests, CI and replays: no window, no sound device. Input
// comes only from input scripts; frames last a fixed time.
#include "platform/Engine.hpp"

namespace vb {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Vec2 screenSize = {1280, 720}) : screenSize_(screenSize) {}

    void PollInput(InputState&) override {}
    void Present(Engine&) override {}
    Vec2 ScreenSize() const override { return screenSize_; }

    static constexpr double kFrameTime = 1.0 / 60.0;

private:
    Vec2 screenSize_;
};

}  // namespace vb
