// vaultbreak: the game, in a window or headless.
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/FrameLoop.hpp"
#include "app/SoftLockWatch.hpp"
#include "app/MemorySamples.hpp"
#include "backend/Backends.hpp"
#include "backend/sdl/SdlBackend.hpp"
#include "backend/sdl/SdlRumble.hpp"
#include "backend/sdl/SdlSound.hpp"
#include "platform/Dump.hpp"
#include "platform/Engine.hpp"
#include "platform/InputMonkey.hpp"
#include "platform/InputScript.hpp"
#include "platform/SceneFile.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/haptics/Haptics.hpp"
#include "player/PlayerController.hpp"
#include "services/SaveSystem.hpp"

namespace {

// The game opens with the splash scene. It makes the GameManager itself, as
// its first object; a run that starts anywhere else makes it first, as the
// splash would have.
constexpr const char* kSplashScene = "Splash";
constexpr const char* kGameManagerTemplate = "GameManager";

int Run(const vb::CommandLine& cl, vb::Timings& timings) {
    cl.CheckOutputs();
    vb::EngineConfig config;
    config.isMobile = cl.mobile;
    config.seed = cl.seed ? *cl.seed
                          : static_cast<std::uint64_t>(
                                std::chrono::steady_clock::now().time_since_epoch().count());
    vb::Engine engine(config);

    vb::BackendOptions options;
    options.headless = cl.headless;
    options.mobile = cl.mobile;
    options.wantScreenshot = !cl.screenshot.empty();
    // A replay in a window sees the frames its script was written for.
    options.steadyFrames = !cl.input.empty() || !cl.record.empty();
    std::unique_ptr<vb::Backend> backend = vb::MakeBackend(options);
    engine.SetBackend(backend.get());
    if (!cl.headless) {
        engine.GetSystem<vb::AudioSystem>().SetDevice(vb::MakeSdlSoundDevice());
        if (auto* window = dynamic_cast<vb::SdlBackend*>(backend.get()))
            engine.GetSystem<vb::Haptics>().SetDevice(vb::MakeSdlRumbleDevice(*window));
    }
    // No frames run without focus; the sound waits with them.
    backend->SetFocusListener([&engine](bool focused) {
        engine.GetSystem<vb::AudioSystem>().SetPaused(!focused);
    });
    if (!cl.saveDir.empty()) vb::SaveSystem::SetSaveFolder(cl.saveDir);
    vb::PlayerController::SetDebugInvulnerable(cl.invulnerable);

    std::optional<vb::InputScript> script;
    if (!cl.input.empty()) {
        script = vb::InputScript::Load(cl.input);
        engine.AddInputFeed([&script](vb::InputState& in, std::uint64_t f) { script->Apply(in, f); });
    }
    std::optional<vb::InputMonkey> monkey;
    if (cl.monkey) {
        monkey.emplace(*cl.monkey, cl.mobile, backend->ScreenSize());
        engine.AddInputFeed([&monkey](vb::InputState& in, std::uint64_t f) { monkey->Apply(in, f); });
    }
    vb::InputRecorder recorder;
    if (!cl.record.empty())
        engine.AddInputFeed([&recorder](vb::InputState& in, std::uint64_t f) { recorder.Capture(in, f); });
    if (!cl.timings.empty())
        engine.AddInputFeed([&timings](vb::InputState& in, std::uint64_t f) { timings.Input(in, f); });

    const std::string scene = cl.scene.empty() ? std::string(kSplashScene) : cl.scene;
    const std::string managerFile = std::string("templates/") + kGameManagerTemplate + ".json";
    if (vb::Assets::Exists(managerFile)) {
        // Every service reaches the others through the GameManager: a template that would
        // build none is refused before anything is built.
        const vb::TemplateRef manager{kGameManagerTemplate};
        if (!vb::SceneFile::TemplateRootHas(engine, manager, kGameManagerTemplate))
            throw std::runtime_error(vb::Assets::Path(managerFile).string() +
                                     ": its root has no GameManager component, and the game "
                                     "cannot run without one");
        if (scene != kSplashScene) vb::Instantiate(manager);
    }
    timings.Mark("load-start");
    engine.LoadSceneNow(scene);
    timings.Mark("load-end");

    // The monkey's run outlives a press of Quit: the game starts over. It
    // stops where the game got stuck, so its dump and screenshot show that,
    // and then fails.
    vb::SoftLockWatch softLock(engine);
    const auto startOver = [&] {
        if (!monkey || softLock.Stuck()) return false;
        engine.CancelQuit();
        engine.LoadScene(scene);
        return true;
    };
    vb::MemorySamples memory(vb::MemorySamples::PeriodFor(
        cl.frames.value_or(cl.headless ? vb::kHeadlessFrames : 0)));
    const auto afterFrame = [&](std::uint64_t frame) {
        if (!cl.memory.empty()) memory.AfterFrame(frame);
        if (monkey && !softLock.Stuck() && softLock.Check(frame)) engine.RequestQuit();
    };
    const std::uint64_t ran = vb::RunFrames(engine, *backend, cl, startOver, afterFrame,
                                            cl.timings.empty() ? nullptr : &timings);
    timings.Write(cl.timings);
    memory.Write(cl.memory, ran);

    if (!cl.record.empty()) recorder.Save(cl.record);
    if (!cl.dump.empty()) {
        std::ofstream out(cl.dump);
        out << vb::DumpWorld(engine).dump(2) << '\n';
        if (!out) throw std::runtime_error(cl.dump + ": cannot be written");
    }
    if (!cl.screenshot.empty() && !backend->Screenshot(cl.screenshot))
        throw std::runtime_error(cl.screenshot + ": the screenshot could not be written");
    if (softLock.Stuck()) {
        std::cerr << "vaultbreak: " << softLock.Message() << '\n';
        return vb::SoftLockWatch::kExitCode;
    }
    return 0;
}

}  // namespace

// Returns 0 after a good run or a request for help, 1 when the run failed and 2 for a wrong
// command line, which also prints the usage. The first mark comes before parsing, so the timings
// include that work.
int main(int argc, char** argv) {
    vb::Timings timings;
    timings.Mark("main");
    vb::CommandLine cl;
    try {
        cl = vb::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "vaultbreak: " << e.what() << "\n" << vb::CommandLine::Usage();
        return 2;
    }
    if (cl.help) {
        std::cout << vb::CommandLine::Usage();
        return 0;
    }
    try {
        return Run(cl, timings);
    } catch (const std::exception& e) {
        std::cerr << "vaultbreak: " << e.what() << '\n';
        return 1;
    }
}
