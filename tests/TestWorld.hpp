#pragma once
// The test fixture: a headless engine with a fixed frame time, seeded random
// draws and scripted input. Step frames and look.
#include <filesystem>
#include <string>

#include "backend/headless/HeadlessBackend.hpp"
#include "platform/Assets.hpp"
#include "platform/Engine.hpp"

namespace vb::test {

class TestWorld {
public:
    explicit TestWorld(std::uint64_t seed = 1, bool mobile = false)
        : engine(EngineConfig{seed, mobile}) {
        engine.SetBackend(&backend);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    }
    // Steps whole frames until at least `seconds` of real time have passed.
    void StepSeconds(double seconds) {
        const double end = engine.clock().realTime + seconds - 1e-9;
        while (engine.clock().realTime < end) engine.Frame(kFrame);
    }
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return engine.CreateObject(name, parent);
    }
    InputState& input() { return engine.input(); }

    static constexpr double kFrame = HeadlessBackend::kFrameTime;

    HeadlessBackend backend;
    Engine engine;
};

// Points the asset folder somewhere else for the life of the guard.
class ScopedAssetRoot {
public:
    explicit ScopedAssetRoot(std::filesystem::path root) : previous_(Assets::Root()) {
        Assets::SetRoot(std::move(root));
    }
    ~ScopedAssetRoot() { Assets::SetRoot(previous_); }

private:
    std::filesystem::path previous_;
};

// Lays a folder of test assets over the game's for the life of the guard.
class ScopedAssetOverlay {
public:
    explicit ScopedAssetOverlay(std::filesystem::path folder) { Assets::PushOverlay(std::move(folder)); }
    ~ScopedAssetOverlay() { Assets::PopOverlay(); }
    ScopedAssetOverlay(const ScopedAssetOverlay&) = delete;
    ScopedAssetOverlay& operator=(const ScopedAssetOverlay&) = delete;
};

}  // namespace vb::test
