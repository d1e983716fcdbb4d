// Building the move map of each shipped level, as the computer does when a match starts. Run it with
// --benchmark_repetitions=5 for medians; compare them with the intro, which holds the screen for
// about nine seconds before the first key may start the match.
#include "ai/move_map.h"
#include "map/level_start.h"
#include "map/tilemap.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_BuildMoveMap(benchmark::State& state, const std::string& level) {
    const std::string path = std::string(GAME_DIR) + "/maps/" + level;
    if (!loadMap(path.c_str())) {
        state.SkipWithError(("cannot load " + path).c_str());
        return;
    }
    startLevel();
    size_t moves = 0;
    for (auto _ : state) {
        const MoveMap map = buildMoveMap();
        moves = map.moves.size();
        benchmark::DoNotOptimize(moves);
    }
    state.counters["moves"] = static_cast<double>(moves);
}

} // namespace

BENCHMARK_CAPTURE(BM_BuildMoveMap, arena, std::string("arena.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMoveMap, castle, std::string("castle.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMoveMap, caves, std::string("caves.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMoveMap, factory, std::string("factory.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMoveMap, icepeak, std::string("icepeak.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMoveMap, volcano, std::string("volcano.map"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
