// The boss fight at its busiest, on the real final vault: the mini-gun
// spraying, both missile barrels launching with missiles in the air, and the
// player holding the trigger on the boss, all at once (the tree would run
// them one at a time; here both weapons are held on). One whole engine frame
// of 1/60 s headless per iteration: the boss's logic and weapons, rounds,
// missiles, the player and its gun, animators, physics, the HUD and the
// life bar.
//
// The baseline is the same floor a moment before: the boss resting, nothing
// in the air, the player standing. Printed: each run's frame against the 1 ms
// target, and after the runs the ratio of the two frames.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "Ratio.hpp"
#include "backend/headless/HeadlessBackend.hpp"
#include "boss/BallisticMissileController.hpp"
#include "boss/Boss01_Controller.hpp"
#include "boss/Boss01_MovementController.hpp"
#include "boss/MiniGunController.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneFile.hpp"
#include "platform/behaviour/BehaviourTreeRunner.hpp"
#include "player/PlayerController.hpp"
#include "services/SaveSystem.hpp"

namespace vb {
namespace {

constexpr double kTargetMs = 1.0;
constexpr int kTimedFrames = 600;
constexpr int kWarmFrames = 240;  // four seconds: the pools are busy

struct Vault {
    explicit Vault(bool fight) {
        folder = std::filesystem::temp_directory_path() /
                 ("vaultbreak-bossbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        SaveSystem::SetSaveFolder(folder);
        engine.SetBackend(&backend);
        Instantiate(TemplateRef{"GameManager"});
        SaveData& save = SaveSystem::LocalData();
        save.cutBoss01Passed = true;
        save.boss01Dead = save.alarmTriggered = false;
        save.lastChackPointPos = {0.0f, 6.0f};
        engine.LoadSceneNow("FinalVault_PC");
        engine.Frame(HeadlessBackend::kFrameTime);
        player = FindObjectOfType<PlayerController>();
        player->SetIsVulnerable(false);
        GameObject& boss = *engine.ActiveScene().FindPath("Places/Boss01");
        boss.GetComponent<BehaviourTreeRunner>()->SetEnabled(false);
        boss.GetComponent<Boss01_MovementController>()->SetMove(false);
        boss.GetComponent<Boss01_Controller>()->bossLife = 1000000;
        gun = boss.GetComponent<MiniGunController>();
        launcher = boss.GetComponent<BallisticMissileController>();
        if (fight) {
            gun->shootTime = launcher->shootTime = 1e6f;
            gun->SetCanShoot(true);
            launcher->SetCanShoot(true);
            // Aim at the boss (the pointer's pixels, origin bottom-left) and hold the trigger.
            engine.input().SetPointer({420.0f, 260.0f});
            engine.input().SetKey(Key::Mouse0, true);
        }
        for (int i = 0; i < kWarmFrames; ++i) engine.Frame(HeadlessBackend::kFrameTime);
    }
    ~Vault() {
        SaveSystem::SetSaveFolder({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    int InTheAir(const std::vector<Ref<GameObject>>& pool) const {
        int n = 0;
        for (const auto& o : pool) n += o && o->ActiveSelf();
        return n;
    }
    int PlayerRounds() {
        int n = 0;
        engine.ForEachObject(
            [&](GameObject& o) { n += o.ActiveSelf() && o.CompareTag("PlayerBullet"); });
        return n;
    }

    std::filesystem::path folder;
    HeadlessBackend backend;
    Engine engine;
    PlayerController* player = nullptr;
    MiniGunController* gun = nullptr;
    BallisticMissileController* launcher = nullptr;
};

void TimeFrames(benchmark::State& state, bool fight, const char* what) {
    Vault vault(fight);
    int rounds = 0, missiles = 0, shots = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        vault.engine.Frame(HeadlessBackend::kFrameTime);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rounds += vault.InTheAir(vault.gun->pooledBullets);
        missiles += vault.InTheAir(vault.launcher->pooledBullets);
        shots += vault.PlayerRounds();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["rounds"] = rounds / frames;
    state.counters["missiles"] = missiles / frames;
    state.counters["playerRounds"] = shots / frames;
    const double ms = seconds * 1000.0 / frames;
    std::printf(
        "%s: %.3f ms a frame, ratio to the %.0f ms target %.3f; on average %.1f mini-gun rounds, "
        "%.1f missiles and %.1f player rounds in "
        "the air, %d errors\n",
        what, ms, kTargetMs, ms / kTargetMs, rounds / frames, missiles / frames, shots / frames,
        vault.engine.ErrorCount());
}

void BossFightBusiestFrame(benchmark::State& state) {
    TimeFrames(state, true, "BossFightBusiestFrame");
}
void FinalVaultRestingFrame(benchmark::State& state) {
    TimeFrames(state, false, "FinalVaultRestingFrame");
}
BENCHMARK(BossFightBusiestFrame)
    ->Iterations(kTimedFrames)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FinalVaultRestingFrame)
    ->Iterations(kTimedFrames)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vb

int main(int argc, char** argv) {
    return vb::bench::RunWithRatios(argc, argv,
                                    {{"BossFightBusiestFrame", "FinalVaultRestingFrame",
                                      "busiest boss frame / the vault at rest"}});
}
