// A whole game headless, steered by the autopilot, from the play screen's set-up to the
// hand-over to the result screen.
//
// Targets (one core; watched here, not asserted anywhere):
//   BM_WholeGame     CPU time per game                          under 50 ms
//   largest_step_us  the largest single step of one frame event  under 1 ms
// BM_WholeGameWithAttack/N: the same, every party drawing attack N (attacks not built yet are
// skipped); the same targets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/library.h"
#include "engine/runtime.h"
#include "play/autopilot.h"
#include "play/spawn_table.h"
#include "root/game_root.h"

namespace {

wb::Library& library() {
    static wb::Library* lib = [] {
        auto* l = new wb::Library();
        l->loadDirectory(WB_TEST_ASSET_DIR);
        l->validate();
        return l;
    }();
    return *lib;
}

// Whole games from the play screen's set-up to the hand-over; attack 0 draws from the bag.
void wholeGames(benchmark::State& state, int attack) {
    double largestUs = 0;
    int64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<wb::Runtime>(library(), std::make_unique<wb::NullMixer>());
        rt->trace().setEcho(false);
        rt->random().seed(static_cast<uint64_t>(seed++));
        auto root = rt->create<wb::GameRoot>("GameRoot");
        root->startLabel = "play";
        root->forcedAttack = attack;
        wb::AutoPilot::attach(*root);
        rt->stage().addChild(root);
        rt->runUntil([&] { return root->currentLabel() == "play"; }, 1000);
        state.ResumeTiming();
        // One frame event per step, with the timers between.
        while (root->currentLabel() == "play" && rt->nowMs() < 80000) {
            auto t0 = std::chrono::steady_clock::now();
            rt->runFor(62.5);
            auto us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            largestUs = std::max(largestUs, us);
        }
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["largest_step_us"] = largestUs;
}

void BM_WholeGame(benchmark::State& state) { wholeGames(state, 0); }

void BM_WholeGameWithAttack(benchmark::State& state) {
    int attack = static_cast<int>(state.range(0));
    {
        wb::Runtime rt(library(), std::make_unique<wb::NullMixer>());
        if (!wb::canSpawnEntry(rt, wb::spawnEntry(attack))) {
            state.SkipWithError("attack not built yet");
            return;
        }
    }
    wholeGames(state, attack);
}
BENCHMARK(BM_WholeGameWithAttack)->DenseRange(1, wb::kAttacks)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
