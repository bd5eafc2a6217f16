#pragma once
// The backend of tests, CI and replays: no window, no sound device. Input
// comes only from input scripts; frames last a fixed time. With drawing on
// (for the frame a screenshot takes, or a test that looks at the picture)
// each frame is drawn into an off-screen image by SDL's software renderer.
// Links are never opened: the backend records them for tests and logs the
// call.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.hpp"

namespace vb {

class SdlOffscreen;

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(Vec2 screenSize = {1280, 720}, bool draw = false);
    ~HeadlessBackend() override;

    void PollInput(InputState&) override {}
    void Present(Engine& engine) override;
    Vec2 ScreenSize() const override { return screenSize_; }
    // False until a frame was drawn with drawing on.
    bool Screenshot(const std::string& path) override;
    bool OpenLink(const std::string& url) override;
    const std::vector<std::string>& OpenedLinks() const { return openedLinks_; }

    // Draws every frame from now on.
    void EnableDrawing();
    bool Drawing() const { return offscreen_ != nullptr; }
    bool Drawn() const { return framesDrawn_ > 0; }
    int FramesDrawn() const { return framesDrawn_; }
    // RGBA of a pixel of the last frame drawn, origin bottom-left.
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const;

    static constexpr double kFrameTime = 1.0 / 60.0;

  private:
    Vec2 screenSize_;
    std::unique_ptr<SdlOffscreen> offscreen_;
    int framesDrawn_ = 0;
    std::vector<std::string> openedLinks_;
};

}  // namespace vb
