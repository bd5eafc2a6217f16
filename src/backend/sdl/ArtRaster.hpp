#pragma once
// Turns the bytes of an art file into the picture of one frame at a given
// size in pixels. SVG is rasterised by SDL2_image at exactly that size (the
// root element's size and view box are set to the frame's cell first, so
// only that cell is drawn); PNG is read once and its cell stretched. No
// renderer is needed: the same pixels come out in the window and headless.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/render/Geometry.hpp"

struct SDL_Surface;

namespace vb {

// An art file that cannot be used; the message says why, without the file's name.
class ArtError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ArtSheet {
  public:
    // Throws ArtError for bytes that are neither an SVG with a size nor a PNG.
    explicit ArtSheet(std::string bytes);
    ~ArtSheet();
    ArtSheet(const ArtSheet&) = delete;
    ArtSheet& operator=(const ArtSheet&) = delete;

    bool IsSvg() const { return png_ == nullptr; }
    // The picture's extent in its own units (the SVG's view box, the PNG's pixels).
    const Rect& Extent() const { return extent_; }
    // How many cells of the given width over height the row holds.
    int Frames(float cellAspect) const;
    // A new RGBA32 surface (the caller frees it) of `frame` (-1: the whole
    // picture) at width x height pixels. Throws ArtError.
    SDL_Surface* Rasterise(int frame, float cellAspect, int width, int height) const;

  private:
    Rect Cell(int frame, float cellAspect) const;

    std::string text_;                   // SVG: the document
    std::size_t tagStart_ = 0, tagEnd_ = 0;  // the root <svg ...> tag, '<' to '>'
    std::string attributes_;             // its attributes, less size and view box
    SDL_Surface* png_ = nullptr;
    Rect extent_;
};

}  // namespace vb
