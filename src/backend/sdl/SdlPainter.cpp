/*
 * Turns the painter calls of a frame into SDL render calls on a renderer it borrows and does not
 * destroy. The frame entry point advances a counter, clears the clip, lets the shared frame code
 * call back into the drawing methods, then lets go of old text. Positions come in with y counted
 * from the bottom and are flipped against the output height. Text and the post-processing layer
 * are costly to make, so both stay as textures between frames, and the frame counter decides when
 * a text goes. These textures belong to the renderer, so the painter must be destroyed before it.
 */
#include "backend/sdl/SdlPainter.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/Log.hpp"
#include "platform/render/FrameDrawing.hpp"

namespace vb {
namespace {

// Text textures not drawn for this many frames are let go.
constexpr std::uint64_t kTextKeepFrames = 3;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

SDL_BlendMode SdlBlend(BlendMode b) {
    switch (b) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            // SDL's MOD multiplies the colours and ignores the source alpha, so fading a
            // multiplied shape's alpha changes nothing.
            return SDL_BLENDMODE_MOD;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer), art_(renderer) {}

SdlPainter::~SdlPainter() {
    if (post_.texture) SDL_DestroyTexture(post_.texture);
    // No null check is needed: Text erases its entry whenever it fails to make a texture.
    for (auto& [_, t] : texts_) SDL_DestroyTexture(t.texture);
}

void SdlPainter::DrawFrame(Engine& engine) {
    // Advanced before drawing, so texts used now are stamped with this frame's number and survive
    // the cleanup below.
    ++frame_;
    // The clip is renderer state that outlives a frame; one left set by the previous frame would
    // cut this one.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The qualified name picks the free function; unqualified, it would find this method instead.
    vb::DrawFrame(engine, *this);
    DropStaleText();
    art_.EndFrame();
}

// Renderer output in pixels, asked afresh at each call, so a resize shows up in the next flip of
// y.
Vec2 SdlPainter::Size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// The colour's own alpha is ignored: the background is written fully opaque.
void SdlPainter::Clear(Color c) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlPainter::Triangles(std::span<const Vertex> vertices, BlendMode blend) {
    if (vertices.empty()) return;
    const float h = Size().y;
    std::vector<SDL_Vertex> out(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        // Flips y: with a height of 720, a vertex at y 700 lands at 20 from the top.
        out[i].position = {v.position.x, h - v.position.y};
        out[i].color = {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
        out[i].tex_coord = {0, 0};
    }
    // Runs of opaque triangles skip blending, which the software renderer
    // does pixel by pixel; the order of the triangles stays as it was.
    const auto opaque = [&](std::size_t t) {
        // Source-over blending at full alpha gives just the source colour, so overwriting looks
        // the same. One translucent corner is enough to need blending, and the other blend modes
        // depend on what lies beneath, so they never count as opaque.
        return blend == BlendMode::Alpha && out[t].color.a == 255 && out[t + 1].color.a == 255 &&
               out[t + 2].color.a == 255;
    };
    // Rounds down to whole triangles: 8 vertices give 6. This also keeps the three reads in the
    // opaque test inside the array.
    const std::size_t count = out.size() / 3 * 3;
    // Each pass draws the longest stretch of triangles of one kind. Two opaque, one translucent
    // and one opaque make three calls: vertices 0 to 5, 6 to 8 and 9 to 11.
    for (std::size_t start = 0; start < count;) {
        const bool run = opaque(start);
        std::size_t end = start + 3;
        while (end < count && opaque(end) == run) end += 3;
        SDL_SetRenderDrawBlendMode(renderer_, run ? SDL_BLENDMODE_NONE : SdlBlend(blend));
        SDL_RenderGeometry(renderer_, nullptr, out.data() + start, static_cast<int>(end - start),
                           nullptr, 0);
        start = end;
    }
}

void SdlPainter::Text(std::string_view utf8, const Rect& box, const TextStyle& style) {
    if (utf8.empty()) return;
    // Anchors are numbered row by row, so 5 splits into column 2 and row 1.
    const int column = static_cast<int>(style.anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(style.anchor) / 3;     // 0 upper, 1 middle, 2 lower
    const int boxW = std::max(static_cast<int>(box.Width()), 1);
    const int boxH = std::max(static_cast<int>(box.Height()), 1);
    // Holds what shapes the rendered pixels. Colour and row are left out, since they only tint or
    // move the finished texture, so one texture serves a text that changes colour.
    const TextKey key{std::string(utf8), TextPixels(style.pixelSize), style.bold, style.wrap,
                      column, boxW, boxH};
    // Inserts an empty entry for a new text. The failure paths below must erase it and return at
    // once, as the reference is dead from then on; the next draw then tries again.
    CachedText& t = texts_[key];
    if (!t.texture) {
        TextStyle fitted = style;
        // Lays out at the size stored in the key, so requests sharing a key get the same picture.
        fitted.pixelSize = static_cast<float>(std::get<1>(key));
        const TextLayout layout = LayOutText(fonts_, utf8, {static_cast<float>(boxW),
                                                            static_cast<float>(boxH)}, fitted);
        TTF_Font* font = fonts_.Font(layout.pixelSize, style.bold);
        if (!font) {
            texts_.erase(key);
            return;
        }
        std::string text;
        for (std::size_t i = 0; i < layout.lines.size(); ++i)
            text += (i ? "\n" : "") + layout.lines[i];
        // Rendered white because the colour is multiplied in at draw time; any other base would
        // darken it.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = nullptr;
        if (layout.lines.size() > 1) {
            TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                          : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                        : TTF_WRAPPED_ALIGN_RIGHT);
            // Broken into lines already: SDL_ttf breaks only at the line breaks.
            s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
        } else if (!text.empty()) {
            s = TTF_RenderUTF8_Blended(font, text.c_str(), white);
        }
        // Also reached when the layout leaves no text to render.
        if (!s) {
            texts_.erase(key);
            return;
        }
        t.texture = SDL_CreateTextureFromSurface(renderer_, s);
        t.w = s->w;
        t.h = s->h;
        SDL_FreeSurface(s);
        if (!t.texture) {
            texts_.erase(key);
            return;
        }
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    }
    t.lastUsed = frame_;
    const float screenH = Size().y;
    // Box corners in SDL's top-down rows.
    const float left = box.min.x, right = box.max.x, top = screenH - box.max.y,
                bottom = screenH - box.min.y;
    // The texture may be smaller than the box: 80 wide, centred between 100 and 300, it starts at
    // 160.
    const float x = column == 0 ? left : column == 1 ? (left + right - t.w) * 0.5f : right - t.w;
    const float y = row == 0 ? top : row == 1 ? (top + bottom - t.h) * 0.5f : bottom - t.h;
    // Set at each draw, since the cached texture may last have been used with another colour.
    SDL_SetTextureColorMod(t.texture, Byte(style.color.r), Byte(style.color.g),
                           Byte(style.color.b));
    SDL_SetTextureAlphaMod(t.texture, Byte(style.color.a));
    const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(t.w),
                        static_cast<float>(t.h)};
    SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
}

// False means there was no picture and nothing was drawn; true also covers an image too thin to
// reach a pixel.
bool SdlPainter::Image(const ImageDraw& d) {
    const SdlArt::Picture* picture =
        art_.Get(d.file, d.frame, d.cellAspect, d.pixelsWide, d.pixelsHigh);
    if (!picture) return false;
    SDL_Texture* texture = picture->texture;
    const float h = Size().y;
    const auto row = [&](Vec2 p) { return SDL_FPoint{p.x, h - p.y}; };
    const SDL_Color tint{Byte(d.tint.r), Byte(d.tint.g), Byte(d.tint.b), Byte(d.tint.a)};
    // The texture keeps its blend mode between draws, so it is chosen anew here. Overwriting is
    // right only when neither the picture nor the tint lets the background through.
    SDL_SetTextureBlendMode(texture, d.blend == BlendMode::Alpha && picture->opaque && tint.a == 255
                                         ? SDL_BLENDMODE_NONE
                                         : SdlBlend(d.blend));
    if (d.quad && d.vertices.size() == 4) {
        // Corners at uv 0 0, 1 0, 1 1, 0 1. Upright (mirrored or not), the picture is copied
        // pixel for pixel onto whole pixels: exact, and the software renderer's quickest path.
        const SDL_FPoint p0 = row(d.vertices[0].position), p1 = row(d.vertices[1].position),
                         p2 = row(d.vertices[2].position), p3 = row(d.vertices[3].position);
        constexpr float kEps = 1e-3f;
        // Holds when edge 0-1 is level and edge 1-2 upright, give or take a thousandth of a pixel;
        // a quarter turn fails it and goes to the triangles.
        if (std::fabs(p0.y - p1.y) < kEps && std::fabs(p1.x - p2.x) < kEps &&
            std::fabs(p2.y - p3.y) < kEps && std::fabs(p3.x - p0.x) < kEps) {
            // Rounding the edges rather than the size makes images that share an edge meet without
            // gap or overlap.
            const int x0 = static_cast<int>(std::lround(std::min(p0.x, p1.x)));
            const int x1 = static_cast<int>(std::lround(std::max(p0.x, p1.x)));
            const int y0 = static_cast<int>(std::lround(std::min(p0.y, p3.y)));
            const int y1 = static_cast<int>(std::lround(std::max(p0.y, p3.y)));
            // Both edges can round to the same pixel, as 10.2 and 10.4 do, leaving nothing to
            // copy.
            if (x1 <= x0 || y1 <= y0) return true;
            // The texture's first row belongs at corner 0, the lower edge of an upright image,
            // while SDL puts it on top; hence the vertical flip when corner 3 lies above corner 0.
            const int flip = (p1.x < p0.x ? SDL_FLIP_HORIZONTAL : 0) |
                             (p3.y < p0.y ? SDL_FLIP_VERTICAL : 0);
            SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(texture, tint.a);
            const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderCopyEx(renderer_, texture, nullptr, &dst, 0.0, nullptr,
                             static_cast<SDL_RendererFlip>(flip));
            return true;
        }
    }
    // Turned, or a part of the picture: textured triangles, tinted through their vertices.
    std::vector<SDL_Vertex> out;
    const auto add = [&](const ImageVertex& v) {
        out.push_back({row(v.position), tint, {v.uv.x, v.uv.y}});
    };
    if (d.quad && d.vertices.size() == 4) {
        // Splits the quad along the diagonal from corner 0 to corner 2.
        for (const int i : {0, 1, 2, 0, 2, 3}) add(d.vertices[static_cast<std::size_t>(i)]);
    } else {
        for (std::size_t i = 0; i + 2 < d.vertices.size(); i += 3)
            for (std::size_t k = 0; k < 3; ++k) add(d.vertices[i + k]);
    }
    // The tint is in the vertices here, so modulation left by an earlier upright copy goes back to
    // neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer_, texture, out.data(), static_cast<int>(out.size()), nullptr, 0);
    return true;
}

// The clip stays until the next call or the next frame; no box means the whole output.
void SdlPainter::SetClip(const std::optional<Rect>& box) {
    if (!box) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const float h = Size().y;
    const SDL_Rect r{
        static_cast<int>(std::floor(box->min.x)), static_cast<int>(std::floor(h - box->max.y)),
        static_cast<int>(std::ceil(box->Width())), static_cast<int>(std::ceil(box->Height()))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlPainter::PostProcess(Color tint, float vignette) {
    const Vec2 size = Size();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w <= 0 || h <= 0) return;
    // Rebuilt only when size, tint or vignette changes, or when the last attempt left no texture.
    // Otherwise the kept layer is simply drawn again.
    if (!post_.texture || post_.w != w || post_.h != h || !(post_.tint == tint) ||
        post_.vignette != vignette) {
        if (post_.texture) SDL_DestroyTexture(post_.texture);
        post_ = {
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h),
            w, h, tint, vignette};
        // The layer is written straight into the texture's own memory: no copy of a whole
        // screen's pixels to make first and hand over after.
        void* locked = nullptr;
        int pitch = 0;
        if (post_.texture && SDL_LockTexture(post_.texture, nullptr, &locked, &pitch) != 0) {
            SDL_DestroyTexture(post_.texture);
            post_.texture = nullptr;
        }
        if (!post_.texture) {
            // Falls back to the base class's way of drawing the effect; the null texture makes the
            // next call try again.
            Painter::PostProcess(tint, vignette);
            return;
        }
        Uint8* const pixels = static_cast<Uint8*>(locked);
        // The tint and the rim over it, folded into one layer.
        const float ta = Mathf::Clamp01(tint.a);
        // The layer is the same in each quarter of the screen, mirrored (a pixel and its mirror
        // lie exactly as far from the middle), so one quarter is worked out and copied to the
        // other three: the first frame of a scene with post-processing waits a quarter as long.
        const auto pixel = [&](int x, int y) {
            // Rows are stepped by the pitch SDL reports, which may be larger than four bytes times
            // the width.
            return static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) +
                   static_cast<std::size_t>(x) * 4;
        };
        const auto layer = [&](float va, Uint8* rgba) {
            // Combined cover of tint and rim, with k the tint's share of the colour. With ta 0.2
            // and va 0.5, a is 1 - 0.8 * 0.5 = 0.6 and k is 0.1 / 0.6, about 0.17. Where both are
            // zero, the test avoids dividing by zero.
            const float a = 1.0f - (1.0f - ta) * (1.0f - va);
            const float k = a > 0 ? ta * (1.0f - va) / a : 0.0f;
            rgba[0] = Byte(tint.r * k + 0.02f * (1 - k));
            rgba[1] = Byte(tint.g * k + 0.01f * (1 - k));
            rgba[2] = Byte(tint.b * k);
            rgba[3] = Byte(a);
        };
        // Inside the rim the layer is the tint alone.
        Uint8 inside[4];
        layer(0.0f, inside);
        // Rounded up so an odd size includes its middle: of 5 rows, 0 to 2 are worked out and row
        // 2 mirrors onto itself. Every pixel must be written, as locked memory need not hold the
        // old contents.
        for (int y = 0; y < (h + 1) / 2; ++y) {
            for (int x = 0; x < (w + 1) / 2; ++x) {
                // Samples the pixel's centre, with y turned back to count from the bottom.
                const float va = VignetteAt({x + 0.5f, h - y - 0.5f}, size, vignette);
                Uint8 rim[4];
                if (va != 0.0f) layer(va, rim);
                const Uint8* rgba = va != 0.0f ? rim : inside;
                for (const std::size_t at : {pixel(x, y), pixel(w - 1 - x, y), pixel(x, h - 1 - y),
                                             pixel(w - 1 - x, h - 1 - y)})
                    std::memcpy(pixels + at, rgba, 4);
            }
        }
        // The pixels reach the texture only on unlocking, so this must come before the copy.
        SDL_UnlockTexture(post_.texture);
        SDL_SetTextureBlendMode(post_.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderCopy(renderer_, post_.texture, nullptr, nullptr);
}

void SdlPainter::DropStaleText() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last drawn in frame 10 is kept through frame 13 and dropped at the end of frame
        // 14. The stamp is never ahead of the counter, so the unsigned difference cannot wrap.
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace vb
