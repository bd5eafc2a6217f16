/*
 * Makes the headless backend with a fixed screen of 1280 by 720, or else the SDL window, which
 * gets all the options.
 */
#include "backend/Backends.hpp"

#include "backend/headless/HeadlessBackend.hpp"
#include "backend/sdl/SdlBackend.hpp"

namespace vb {

std::unique_ptr<Backend> MakeBackend(const BackendOptions& options) {
    if (options.headless)
        return std::make_unique<HeadlessBackend>(Vec2{1280, 720});
    return std::make_unique<SdlBackend>(options);
}

}  // namespace vb
