// A whole game headless, steered by the autopilot, from the play screen's set-up to the
// hand-over to the result screen.
//
// Targets (one core; watched here, not asserted anywhere):
//   BM_WholeGame     CPU time per game                          under 50 ms
//   largest_step_us  the largest single step of one frame event  under 1 ms (thread CPU time)
// BM_WholeGameWithAttack/N: the same, every party drawing attack N (one whose clips cannot be
// created is reported as an error); the same targets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "engine/library.h"
#include "support/game_fixture.h"
#include "engine/runtime.h"
#include "play/autopilot.h"
#include "play/spawn_table.h"
#include "root/game_root.h"

namespace {

// The game thread's own CPU time in microseconds: a step is measured without the time the
// thread spends preempted on a busy machine.
double threadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// Whole games from the play screen's set-up to the hand-over; attack 0 draws from the bag.
void wholeGames(benchmark::State& state, int attack) {
    double largestUs = 0;
    int64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<wb::Runtime>(wbtest::gameLibrary(), std::make_unique<wb::NullMixer>());
        rt->trace().setEcho(false);
        rt->random().seed(static_cast<uint64_t>(seed++));
        auto root = rt->create<wb::GameRoot>("GameRoot");
        root->startLabel = "play";
        root->forcedAttack = attack;
        wb::AutoPilot::attach(*root);
        rt->stage().addChild(root);
        rt->runUntil([&] { return root->currentLabel() == "play"; }, 1000);
        state.ResumeTiming();
        // One frame event per step, with the timers between. The clock is read once a step (a
        // system call that would otherwise weigh on what it measures): a step is the time from
        // one reading to the next, the loop's own check included.
        double last = threadCpuUs();
        while (root->currentLabel() == "play" && rt->nowMs() < 80000) {
            rt->runFor(62.5);
            const double now = threadCpuUs();
            largestUs = std::max(largestUs, now - last);
            last = now;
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
        wb::Runtime rt(wbtest::gameLibrary(), std::make_unique<wb::NullMixer>());
        if (!wb::canSpawnEntry(rt, wb::spawnEntry(attack))) {
            state.SkipWithError("the attack's clips cannot be created");
            return;
        }
    }
    wholeGames(state, attack);
}
BENCHMARK(BM_WholeGameWithAttack)->DenseRange(1, wb::kAttacks)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
