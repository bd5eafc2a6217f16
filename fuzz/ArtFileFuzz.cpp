// Feeds arbitrary bytes to the art reader, as a broken or hand-edited picture under assets/art/
// would reach it: it may refuse them, but only with its own error (which the game logs once,
// drawing a placeholder); anything else that escapes, and every sanitizer report, is a finding.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "backend/sdl/ArtRaster.hpp"

// SDL makes some memory of its own once, on first use (each thread's error message, the pixel
// formats it has met): made here, it is not taken for a leak of the first input that needs it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SDL_SetError("none yet");
    SDL_ClearError();
    for (const char* svg : {"<svg width='4' height='4'><rect width='4' height='4'/></svg>",
                            "<svg viewBox='0 0 8 4'><rect width='4' height='4'/></svg>"}) {
        const vb::ArtSheet sheet{std::string(svg)};
        SDL_FreeSurface(sheet.Rasterise(0, 1.0f, 5, 5));
        SDL_FreeSurface(sheet.Rasterise(-1, 1.0f, 5, 5));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte picks the frame and the size, as looks would; the rest is the file.
    const int frame = static_cast<int>(data[0] % 5) - 1;
    const int pixels = 1 + data[0] / 5 % 48;
    try {
        const vb::ArtSheet sheet(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        for (const float aspect : {1.0f, 0.5f, 3.0f}) {
            try {
                SDL_Surface* s = sheet.Rasterise(frame, aspect, pixels, pixels + 3);
                SDL_FreeSurface(s);
            } catch (const vb::ArtError&) {
            }
        }
    } catch (const vb::ArtError&) {
    }
    return 0;
}
