/*
 * Repeats one cycle until the frame count is reached or something quits: wait for the backend's
 * frame time, look for a quit, run the engine's frame, then tell the timings and the caller.
 */
#include "app/FrameLoop.hpp"

#include "backend/headless/HeadlessBackend.hpp"

namespace vb {

std::uint64_t RunFrames(Engine& engine, Backend& backend, const CommandLine& cl,
                        const std::function<bool()>& afterQuit,
                        const std::function<void(std::uint64_t)>& afterFrame, Timings* timings) {
    // The caller's afterQuit is asked only when the engine wants to quit; a quit from the backend,
    // such as a closed window, cannot be taken back.
    const auto quitting = [&] { return engine.QuitRequested() && !(afterQuit && afterQuit()); };
    const bool untilQuit = !cl.frames && !cl.headless;
    const std::uint64_t frames = cl.frames.value_or(kHeadlessFrames);
    auto* const picture =
        cl.screenshot.empty() ? nullptr : dynamic_cast<HeadlessBackend*>(&backend);
    std::uint64_t ran = 0;
    while (untilQuit || ran < frames) {
        const double dt = backend.NextFrameTime();
        if (backend.QuitRequested() || quitting()) break;
        // ran counts finished frames, so with 600 frames drawing starts when it is 599.
        if (picture && !untilQuit && ran + 1 == frames) picture->EnableDrawing();
        if (timings) timings->BeforeFrame(engine);
        engine.Frame(dt);
        if (timings) timings->AfterFrame();
        ++ran;
        if (afterFrame) afterFrame(ran);
        if (quitting()) break;
    }
    // A run that stopped early, or ran no frame, pictures the world as it stands.
    if (picture && !picture->Drawn()) {
        picture->EnableDrawing();
        picture->Present(engine);
    }
    return ran;
}

}  // namespace vb
