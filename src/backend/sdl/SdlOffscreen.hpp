#pragma once
// An off-screen image drawn by SDL's software renderer: no display needed.
// The headless backend draws into one when a screenshot or a test wants
// the picture.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Math.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace vb {

class Engine;
class SdlPainter;

class SdlOffscreen {
  public:
    // Throws std::runtime_error when SDL cannot make the image.
    SdlOffscreen(int width, int height);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    void Draw(Engine& engine);
    // RGBA of a pixel, origin bottom-left as the game counts.
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const;
    bool SavePng(const std::string& path) const;
    int Width() const;
    int Height() const;

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlPainter> painter_;
};

}  // namespace vb
