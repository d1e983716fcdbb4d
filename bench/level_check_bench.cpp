// The level check the editor runs after each change, on each shipped level: the whole of
// ./Zarbo --check-level (reading the file and the sheets, the rules, the move map, the reach check and
// the printing), beside the move map alone built for the same file. Run it with
// --benchmark_repetitions=5 for medians; the check should take no more than 150 ms of CPU a level.
#include "ai/move_map.h"
#include "ai/world_sandbox.h"
#include "app/level_check_command.h"
#include "map/tilemap.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// The check reads the sheets from the game folder, as the game does.
bool inGameFolder(benchmark::State& state) {
    if (chdir(GAME_DIR) == 0)
        return true;
    state.SkipWithError("cannot enter the game folder");
    return false;
}

void BM_LevelCheck(benchmark::State& state, const std::string& level) {
    if (!inGameFolder(state))
        return;
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    if (!nowhere) {
        state.SkipWithError("cannot write to /dev/null");
        return;
    }
    const std::string path = "maps/" + level;
    for (auto _ : state)
        if (runLevelCheck(path.c_str(), nowhere) != 0) {
            state.SkipWithError(("cannot check " + path).c_str());
            break;
        }
    std::fclose(nowhere);
}

void BM_MoveMapOfFile(benchmark::State& state, const std::string& level) {
    const std::string path = std::string(GAME_DIR) + "/maps/" + level;
    const std::optional<std::string> bytes = readMapFile(path.c_str());
    const std::optional<SandboxLevel> sandboxLevel = bytes ? levelOfFile(*bytes) : std::nullopt;
    if (!sandboxLevel) {
        state.SkipWithError(("cannot read " + path).c_str());
        return;
    }
    for (auto _ : state) {
        const MoveMap map = MoveMapBuild(*sandboxLevel).finish();
        benchmark::DoNotOptimize(map.moves.data());
    }
}

} // namespace

#define LEVEL_BENCHES(name)                                                                                  \
    BENCHMARK_CAPTURE(BM_LevelCheck, name, std::string(#name ".map"))->Unit(benchmark::kMillisecond);        \
    BENCHMARK_CAPTURE(BM_MoveMapOfFile, name, std::string(#name ".map"))->Unit(benchmark::kMillisecond)

LEVEL_BENCHES(arena);
LEVEL_BENCHES(castle);
LEVEL_BENCHES(caves);
LEVEL_BENCHES(factory);
LEVEL_BENCHES(icepeak);
LEVEL_BENCHES(volcano);

BENCHMARK_MAIN();
