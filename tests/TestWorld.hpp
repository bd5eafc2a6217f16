#pragma once
// The test fixture: a headless engine with a fixed frame time, seeded random
// draws and scripted input. Step frames and look. A test fails when the engine
// logged an error during it (an exception a component threw, say) unless it
// expects it with ExpectLoggedError (StrictLog.hpp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "StrictLog.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "platform/Assets.hpp"
#include "platform/Engine.hpp"

namespace vb::test {

// A fresh folder for this test alone: CTest runs tests in parallel processes.
inline std::filesystem::path TestFolder(const std::string& name) {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = "vaultbreak-" + name + "-" + std::to_string(::getpid());
    if (test) leaf += std::string("-") + test->test_suite_name() + "-" + test->name();
    for (char& c : leaf)
        if (c == '/') c = '_';
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / leaf;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

class TestWorld {
public:
    explicit TestWorld(std::uint64_t seed = 1, bool mobile = false)
        : engine(EngineConfig{seed, mobile}) {
        engine.SetBackend(&backend);
        engine.AddInputFeed([this](InputState& in, std::uint64_t) {
            for (const auto& [key, down] : pendingKeys_) in.SetKey(key, down);
            pendingKeys_.clear();
            for (const TouchEvent& t : pendingTouches_) in.ApplyTouch(t);
            pendingTouches_.clear();
            for (const PadEvent& p : pendingPads_) in.ApplyPad(p);
            pendingPads_.clear();
        });
    }

    // A key goes down (or up) in the next frame, as a player's would: that
    // frame sees it go down. Setting InputState directly between frames only
    // changes what is held.
    void Press(Key key) { pendingKeys_.emplace_back(key, true); }
    void Release(Key key) { pendingKeys_.emplace_back(key, false); }
    // A finger goes down, moves or lifts in the next frame.
    void Touch(TouchEvent::Phase phase, int id, Vec2 at) { pendingTouches_.push_back({phase, id, at}); }
    // A game controller plugs in, is pulled out, presses, lets go or moves an
    // axis in the next frame.
    void Pad(const PadEvent& e) { pendingPads_.push_back(e); }
    void PadPress(PadButton b, bool down = true, int pad = 0) {
        Pad({down ? PadEvent::Kind::Down : PadEvent::Kind::Up, pad, b});
    }
    void PadTilt(PadAxis a, float value, int pad = 0) {
        Pad({PadEvent::Kind::Axis, pad, PadButton::A, a, value});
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

private:
    std::vector<std::pair<Key, bool>> pendingKeys_;
    std::vector<TouchEvent> pendingTouches_;
    std::vector<PadEvent> pendingPads_;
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
