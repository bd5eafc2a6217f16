/*
 * Turns the bytes of an SVG or PNG file into RGBA pixels for one cell of a horizontal row of
 * frames. The constructor tells the two formats apart: a PNG is decoded at once, while an SVG is
 * kept as text with the place of its root tag noted. Both paths end with an extent in the
 * picture's own units, from which Frames and Cell work out where a frame lies. Rasterise then
 * stretches that part of the PNG, or rebuilds the SVG with a root tag whose view box is the cell.
 */
#include "backend/sdl/ArtRaster.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vb {
namespace {

// A limit per side, not for the area: Rasterise clamps width and height to it separately.
constexpr int kMaxPixels = 4096;
constexpr float kMaxExtent = 1e6f;

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The numbers of an attribute such as "0 0 64 64" or "64px", up to `count`.
std::vector<float> Numbers(const std::string& value, std::size_t count) {
    // Commas and spaces both separate, and letters after a number are dropped, so "64px" gives 64.
    // Parsing stops at the first thing that is not a number; the result may be shorter than count,
    // and callers have to check its size.
    std::vector<float> out;
    const char* p = value.c_str();
    while (*p && out.size() < count) {
        while (*p && (Space(*p) || *p == ',')) ++p;
        if (!*p) break;
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p) break;
        out.push_back(v);
        p = end;
        while (*p && std::isalpha(static_cast<unsigned char>(*p))) ++p;  // a unit such as px
    }
    return out;
}

// Refuses NaN and infinity, which strtof accepts as text, as well as values beyond a million
// either way.
bool Usable(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxExtent;
}

// Takes over the surface it is given: it comes back as it is when the format fits, and is freed
// once a conversion was tried. Null gives null, and so does a failed conversion.
SDL_Surface* AsRgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

}  // namespace

ArtSheet::ArtSheet(std::string bytes) {
    static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G'};
    if (bytes.size() >= 4 && std::equal(kPng, kPng + 4, bytes.begin(),
                                        [](unsigned char a, char b) {
                                            return a == static_cast<unsigned char>(b);
                                        })) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes IMG_Load_RW close the stream itself. The decoded surface has its own pixels,
        // so the bytes need not outlive the constructor.
        png_ = AsRgba(rw ? IMG_Load_RW(rw, 1) : nullptr);
        if (!png_) throw ArtError(std::string("is not a readable PNG (") + IMG_GetError() + ")");
        extent_ = {{0, 0}, {static_cast<float>(png_->w), static_cast<float>(png_->h)}};
        return;
    }
    // SVG is text: a nul byte would end the document early for the rasteriser.
    if (bytes.find('\0') != std::string::npos) throw ArtError("is neither an SVG nor a PNG file");
    text_ = std::move(bytes);
    // The root element: the first "<svg" followed by a space, '>' or '/'.
    std::size_t at = 0;
    // A longer element name that merely starts with svg is passed over. At the end of the text
    // next becomes a nul, which matches nothing, and the following search throws.
    for (;;) {
        at = text_.find("<svg", at);
        if (at == std::string::npos) throw ArtError("is neither an SVG nor a PNG file");
        const char next = at + 4 < text_.size() ? text_[at + 4] : '\0';
        if (Space(next) || next == '>' || next == '/') break;
        at += 4;
    }
    tagStart_ = at;
    std::size_t p = at + 4;
    std::string width, height, viewBox;
    // Walks the attributes until the tag closes, leaving p on the '>' or '/', because Rasterise
    // appends the rest of the document from there.
    for (;;) {
        while (p < text_.size() && Space(text_[p])) ++p;
        if (p >= text_.size()) throw ArtError("has an unfinished <svg> element");
        if (text_[p] == '>' || (text_[p] == '/' && p + 1 < text_.size() && text_[p + 1] == '>'))
            break;
        const std::size_t nameStart = p;
        while (p < text_.size() && text_[p] != '=' && !Space(text_[p]) && text_[p] != '>') ++p;
        const std::string name = text_.substr(nameStart, p - nameStart);
        while (p < text_.size() && Space(text_[p])) ++p;
        if (name.empty() || p >= text_.size() || text_[p] != '=')
            throw ArtError("has a broken attribute in its <svg> element");
        ++p;
        while (p < text_.size() && Space(text_[p])) ++p;
        if (p >= text_.size() || (text_[p] != '"' && text_[p] != '\''))
            throw ArtError("has an attribute without quotes in its <svg> element");
        // The value is copied out with the quote it came in, since it may hold the other kind.
        const char quote = text_[p];
        const std::size_t close = text_.find(quote, p + 1);
        if (close == std::string::npos) throw ArtError("has an unfinished <svg> element");
        const std::string value = text_.substr(p + 1, close - p - 1);
        p = close + 1;
        // These four are left out of attributes_ because Rasterise writes its own, and an
        // attribute given twice makes XML malformed.
        if (name == "width") width = value;
        else if (name == "height") height = value;
        else if (name == "viewBox") viewBox = value;
        else if (name != "preserveAspectRatio")
            attributes_ += " " + name + "=" + quote + value + quote;
    }
    tagEnd_ = p;  // '>' or the '/' of "/>"
    const std::vector<float> box = Numbers(viewBox, 4);
    if (box.size() == 4) {
        // A view box is x, y, width and height, so "10 20 64 32" becomes the corners (10, 20) and
        // (74, 52).
        extent_ = {{box[0], box[1]}, {box[0] + box[2], box[1] + box[3]}};
    } else {
        const std::vector<float> w = Numbers(width, 1), h = Numbers(height, 1);
        if (w.empty() || h.empty()) throw ArtError("has neither a viewBox nor a width and height");
        extent_ = {{0, 0}, {w[0], h[0]}};
    }
    if (!Usable(extent_.min.x) || !Usable(extent_.min.y) || !Usable(extent_.Width()) ||
        !Usable(extent_.Height()) || extent_.Width() <= 0 || extent_.Height() <= 0)
        throw ArtError("has an empty or unusable size");
}

ArtSheet::~ArtSheet() {
    if (png_) SDL_FreeSurface(png_);
}

// An extent of 256 by 64 with aspect 1 gives cells 64 wide and so 4 frames. The small addition
// keeps a quotient such as 3.9999 from being floored to 3, and the negated test turns a NaN aspect
// into 0 frames.
int ArtSheet::Frames(float cellAspect) const {
    const float cell = extent_.Height() * cellAspect;
    if (!(cell > 0)) return 0;
    return static_cast<int>(std::floor(extent_.Width() / cell + 1e-3f));
}

// On the same 256 by 64 sheet, frame 2 spans x from 128 to 192. A negative frame means the whole
// picture, whatever the aspect.
Rect ArtSheet::Cell(int frame, float cellAspect) const {
    if (frame < 0) return extent_;
    const int frames = Frames(cellAspect);
    if (frame >= frames)
        throw ArtError("has no frame " + std::to_string(frame) + ": its row holds " +
                       std::to_string(frames));
    const float w = extent_.Height() * cellAspect;
    const Vec2 min{extent_.min.x + w * static_cast<float>(frame), extent_.min.y};
    return {min, min + Vec2{w, extent_.Height()}};
}

SDL_Surface* ArtSheet::Rasterise(int frame, float cellAspect, int width, int height) const {
    width = std::clamp(width, 1, kMaxPixels);
    height = std::clamp(height, 1, kMaxPixels);
    const Rect cell = Cell(frame, cellAspect);
    SDL_Surface* out = nullptr;
    if (png_) {
        out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!out) throw ArtError(std::string("cannot be held (") + SDL_GetError() + ")");
        const SDL_Rect from{static_cast<int>(std::lround(cell.min.x)),
                            static_cast<int>(std::lround(cell.min.y)),
                            std::max(1, static_cast<int>(std::lround(cell.Width()))),
                            std::max(1, static_cast<int>(std::lround(cell.Height())))};
        // Without this the fallback SDL_BlitScaled would blend into the empty surface instead of
        // copying the alpha as it is.
        SDL_SetSurfaceBlendMode(png_, SDL_BLENDMODE_NONE);
        if (SDL_SoftStretchLinear(png_, &from, out, nullptr) != 0 &&
            SDL_BlitScaled(png_, &from, out, nullptr) != 0) {
            SDL_FreeSurface(out);
            throw ArtError(std::string("cannot be scaled (") + SDL_GetError() + ")");
        }
        return out;
    }
    // The same document with its root sized to the cell, so that the cell fills the picture.
    char size[256];
    // Nine significant digits carry a float through text unchanged.
    std::snprintf(size, sizeof size,
                  " width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" "
                  "preserveAspectRatio=\"none\"",
                  width, height, static_cast<double>(cell.min.x), static_cast<double>(cell.min.y),
                  static_cast<double>(cell.Width()), static_cast<double>(cell.Height()));
    const std::string doc = text_.substr(0, tagStart_) + "<svg" + attributes_ + size +
                            text_.substr(tagEnd_);
    // The stream reads straight from doc's memory, so doc has to live until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size()));
    if (!rw) throw ArtError(std::string("cannot be read (") + SDL_GetError() + ")");
    // Unlike the PNG load in the constructor, this call leaves the stream open, hence the close by
    // hand before the result is checked.
    out = AsRgba(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    if (!out) throw ArtError(std::string("is not a readable SVG (") + IMG_GetError() + ")");
    return out;
}

}  // namespace vb
