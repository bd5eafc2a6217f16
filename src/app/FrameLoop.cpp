#include "app/FrameLoop.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend/headless/HeadlessBackend.hpp"

namespace vb {
namespace {

// With VAULTBREAK_TIMING=1, in a window (a headless run draws nothing to
// time), the game says on standard error when it first drew each scene and
// when a frame's input held a press: what bench/StartupBench reads to time
// the start and a skip from outside the process. The times are the steady
// clock's nanoseconds, which every process on the machine shares.
class FrameTimes {
  public:
    explicit FrameTimes(bool headless) {
        const char* on = std::getenv("VAULTBREAK_TIMING");
        enabled_ = !headless && on && std::string(on) == "1";
    }
    void BeforeFrame(Engine& engine) {
        if (!enabled_) return;
        start_ = Now();
        scene_ = &engine.ActiveScene();  // a load waits for the end of the frame: this one is drawn
        name_ = scene_->Name();
    }
    void AfterFrame(Engine& engine) {
        if (!enabled_) return;
        if (scene_ != drawnScene_ || name_ != drawnName_) {
            std::fprintf(stderr, "timing: first frame of \"%s\" drawn at %lld\n", name_.c_str(),
                         static_cast<long long>(Now()));
            drawnScene_ = scene_;
            drawnName_ = name_;
        }
        const InputState& in = engine.input();
        bool pressed = !in.TouchEvents().empty();
        for (std::size_t k = 1; k < static_cast<std::size_t>(Key::Count) && !pressed; ++k)
            pressed = in.WentDown(static_cast<Key>(k));
        if (pressed)
            std::fprintf(stderr, "timing: input in frame %llu at %lld\n",
                         static_cast<unsigned long long>(engine.clock().frame),
                         static_cast<long long>(start_));
        std::fflush(stderr);
    }

  private:
    static long long Now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    bool enabled_ = false;
    long long start_ = 0;
    const Scene* scene_ = nullptr;
    const Scene* drawnScene_ = nullptr;
    std::string name_, drawnName_;
};

}  // namespace

std::uint64_t RunFrames(Engine& engine, Backend& backend, const CommandLine& cl,
                        const std::function<bool()>& afterQuit,
                        const std::function<void(std::uint64_t)>& afterFrame) {
    const auto quitting = [&] { return engine.QuitRequested() && !(afterQuit && afterQuit()); };
    const bool untilQuit = !cl.frames && !cl.headless;
    const std::uint64_t frames = cl.frames.value_or(kHeadlessFrames);
    auto* const picture =
        cl.screenshot.empty() ? nullptr : dynamic_cast<HeadlessBackend*>(&backend);
    std::uint64_t ran = 0;
    FrameTimes times(cl.headless);
    while (untilQuit || ran < frames) {
        const double dt = backend.NextFrameTime();
        if (backend.QuitRequested() || quitting()) break;
        if (picture && !untilQuit && ran + 1 == frames) picture->EnableDrawing();
        times.BeforeFrame(engine);
        engine.Frame(dt);
        times.AfterFrame(engine);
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
