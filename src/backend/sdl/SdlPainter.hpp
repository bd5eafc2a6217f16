#pragma once
// The one painter over an SDL renderer, shared by the window and the
// off-screen image of screenshots: triangles through SDL_RenderGeometry,
// text through SDL2_ttf with the DejaVu fonts, laid out in its box by
// platform/render/TextLayout.hpp.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "backend/sdl/SdlArt.hpp"
#include "backend/sdl/TtfFonts.hpp"
#include "platform/render/Painter.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace vb {

class Engine;

class SdlPainter : public Painter {
  public:
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Draws a whole frame of the engine (the caller presents it).
    void DrawFrame(Engine& engine);

    Vec2 Size() const override;
    void Clear(Color color) override;
    void Triangles(std::span<const Vertex> vertices, BlendMode blend) override;
    void Text(std::string_view utf8, const Rect& box, const TextStyle& style) override;
    void SetClip(const std::optional<Rect>& box) override;
    bool Image(const ImageDraw& image) override;
    const SdlArt& Art() const { return art_; }
    // Kept as one picture: blending a few full-screen layers of triangles
    // pixel by pixel is what the software renderer is slowest at.
    void PostProcess(Color tint, float vignette) override;

  private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };
    // text, px, bold, wrap, column, box width and height
    using TextKey = std::tuple<std::string, int, bool, bool, int, int, int>;
    void DropStaleText();

    struct Overlay {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        Color tint{};
        float vignette = -1;
    };

    SDL_Renderer* renderer_;
    SdlArt art_;
    Overlay post_;
    TtfFonts fonts_;
    std::map<TextKey, CachedText> texts_;
    std::uint64_t frame_ = 0;
};

}  // namespace vb
