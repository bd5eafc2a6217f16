/*
 * Paints engine frames into an RGBA surface in memory and gives the result back as single pixels
 * or a PNG. Surface, renderer and painter are stacked, each built on the one before. The readers
 * go straight to the surface's bytes, so they show what the latest Draw left there.
 */
#include "backend/sdl/SdlOffscreen.hpp"

#include <SDL.h>

#include <stdexcept>

#include "backend/sdl/PngWriter.hpp"
#include "backend/sdl/SdlPainter.hpp"

namespace vb {

SdlOffscreen::SdlOffscreen(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw std::runtime_error(std::string("no off-screen image: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("no software renderer: ") + SDL_GetError());
    }
    painter_ = std::make_unique<SdlPainter>(renderer_);
}

SdlOffscreen::~SdlOffscreen() {
    // The painter goes first because its textures belong to the renderer, which in turn draws into
    // the surface.
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void SdlOffscreen::Draw(Engine& engine) {
    painter_->DrawFrame(engine);
    // SDL may queue draw calls; the flush carries them out before anyone reads the surface.
    SDL_RenderFlush(renderer_);
}

int SdlOffscreen::Width() const {
    return surface_->w;
}
int SdlOffscreen::Height() const {
    return surface_->h;
}

std::array<std::uint8_t, 4> SdlOffscreen::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // Surface rows run top-down: in an image 100 high, y = 0 is row 99.
    const int row = surface_->h - 1 - y;
    const auto* p =
        static_cast<const std::uint8_t*>(surface_->pixels) + row * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool SdlOffscreen::SavePng(const std::string& path) const {
    // The image is opaque whatever the last draw left in its alpha.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(surface_->w) * surface_->h * 4);
    for (int y = 0; y < surface_->h; ++y) {
        const auto* src = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        // The copy is packed at width * 4 bytes a row, while the surface's pitch may be longer.
        std::uint8_t* dst = rgba.data() + static_cast<std::size_t>(y) * surface_->w * 4;
        for (int x = 0; x < surface_->w; ++x) {
            dst[x * 4 + 0] = src[x * 4 + 0];
            dst[x * 4 + 1] = src[x * 4 + 1];
            dst[x * 4 + 2] = src[x * 4 + 2];
            dst[x * 4 + 3] = 255;
        }
    }
    return WritePng(path, surface_->w, surface_->h, rgba.data(), surface_->w * 4);
}

}  // namespace vb
