// Placing editor-made children: a holder of N children made, then taken to a frame where a
// third of them leave and the rest come (and back). The cost per child stays flat as N grows:
// the child list is rebuilt once per frame change, not searched once per child.
//
// Target (one core; watched here, not asserted anywhere): items_per_second (children made) at
// N = 10000 at least half that at N = 1000.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/library.h"
#include "engine/runtime.h"

namespace {

std::string holderSymbols(int n) {
    std::string list;
    for (int i = 0; i < n; ++i)
        list += std::string(i ? "," : "") + R"({"symbol": "PbLeaf", )" + (i % 3 == 0 ? R"("frames": [1, 2]})" : R"("frame": 2})");
    return R"({"symbols": {"PbLeaf": {}, "PbHolder": {"frames": 2, "stop": true, "children": [)" + list + "]}}}";
}

void BM_PlaceChildren(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    wb::Library lib;
    lib.loadJsonText(holderSymbols(n), "bench.json");
    wb::Runtime rt(lib, std::make_unique<wb::NullMixer>());
    rt.trace().setEcho(false);
    for (auto _ : state) {
        auto holder = lib.instantiate(rt, "PbHolder");
        holder->gotoAndStop(2);
        holder->gotoAndStop(1);
        benchmark::DoNotOptimize(holder->numChildren());
    }
    // Children made per round: a third on the first frame, all of the others on the second.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlaceChildren)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
