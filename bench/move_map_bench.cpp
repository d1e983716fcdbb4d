// Building the move map of each shipped level, as the computer does, at once and in pieces. Run it with
// --benchmark_repetitions=5 for medians; compare them with the intro, which holds the screen for
// about nine seconds before the first key may start the match.
#include "ai/move_map.h"
#include "ai/world_sandbox.h"
#include "map/level_start.h"
#include "map/tilemap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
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

double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The build in the pieces the intro's waits get: reading the level file, the standing cells and a step,
// then a step a piece (the time is up at once). The longest piece, in CPU time (what it takes on a quiet
// machine) and in wall time, must fit well in one 10 ms wait of the intro.
void BM_LongestPiece(benchmark::State& state, const std::string& level) {
    const std::string path = std::string(GAME_DIR) + "/maps/" + level;
    double longestCpu = 0;
    double longestWall = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        double startCpu = cpuMilliseconds();
        const std::optional<std::string> bytes = readMapFile(path.c_str());
        const std::optional<SandboxLevel> sandboxLevel = bytes ? levelOfFile(*bytes) : std::nullopt;
        if (!sandboxLevel) {
            state.SkipWithError(("cannot read " + path).c_str());
            return;
        }
        MoveMapBuild build(*sandboxLevel);
        for (bool done = false; !done;) {
            done = build.advance(start);
            const auto end = std::chrono::steady_clock::now();
            const double endCpu = cpuMilliseconds();
            longestWall =
                std::max(longestWall, std::chrono::duration<double, std::milli>(end - start).count());
            longestCpu = std::max(longestCpu, endCpu - startCpu);
            start = end;
            startCpu = endCpu;
        }
    }
    state.counters["piece_cpu_ms"] = longestCpu;
    state.counters["piece_wall_ms"] = longestWall;
}

} // namespace

BENCHMARK_CAPTURE(BM_BuildMoveMap, arena, std::string("arena.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMoveMap, castle, std::string("castle.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMoveMap, caves, std::string("caves.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMoveMap, factory, std::string("factory.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMoveMap, icepeak, std::string("icepeak.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildMoveMap, volcano, std::string("volcano.map"))->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_LongestPiece, arena, std::string("arena.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongestPiece, castle, std::string("castle.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongestPiece, caves, std::string("caves.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongestPiece, factory, std::string("factory.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongestPiece, icepeak, std::string("icepeak.map"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LongestPiece, volcano, std::string("volcano.map"))->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
