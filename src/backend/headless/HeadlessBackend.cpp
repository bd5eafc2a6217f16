/*
 * Offers the engine a screen with no window behind it. The off-screen image exists only once
 * drawing is on, and without it Present does nothing, Screenshot fails and PixelAt gives zeros.
 */
#include "backend/headless/HeadlessBackend.hpp"

#include "backend/sdl/SdlOffscreen.hpp"
#include "platform/Log.hpp"

namespace vb {

HeadlessBackend::HeadlessBackend(Vec2 screenSize, bool draw) : screenSize_(screenSize) {
    if (draw) EnableDrawing();
}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::EnableDrawing() {
    // A second call keeps the image there is, so the last picture and its count survive.
    if (!offscreen_)
        offscreen_ = std::make_unique<SdlOffscreen>(static_cast<int>(screenSize_.x),
                                                    static_cast<int>(screenSize_.y));
}

void HeadlessBackend::Present(Engine& engine) {
    if (!offscreen_) return;
    offscreen_->Draw(engine);
    ++framesDrawn_;
}

bool HeadlessBackend::Screenshot(const std::string& path) {
    // An image alone is not enough: until Present has drawn into it there is nothing to save.
    return offscreen_ && Drawn() && offscreen_->SavePng(path);
}

bool HeadlessBackend::OpenLink(const std::string& url) {
    openedLinks_.push_back(url);
    Log::Info("headless run: the link " + url + " is recorded, not opened");
    return true;
}

std::array<std::uint8_t, 4> HeadlessBackend::PixelAt(int x, int y) const {
    return offscreen_ ? offscreen_->PixelAt(x, y) : std::array<std::uint8_t, 4>{0, 0, 0, 0};
}

}  // namespace vb
