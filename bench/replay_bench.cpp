// Headless replay speed: the guard recordings of tests/replays played with no window, no sound and no
// pacing, as --statistics and the tests play them, in match frames a second.
#include "replay/playback.h"
#include "replay/replay_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

void BM_HeadlessReplay(benchmark::State& state, const char* name) {
    const std::string path = std::string(ZARBO_SOURCE_DIR) + "/tests/replays/" + name + ".zrp";
    const ReplayRead read = readReplayFile(path.c_str());
    if (!read.replay) {
        state.SkipWithError((path + ": " + read.fault).c_str());
        return;
    }
    int64_t frames = 0;
    for (auto _ : state)
        playReplayHeadless(*read.replay, [&frames](int32_t) { ++frames; });
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_HeadlessReplay, arena, "arena")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessReplay, factory, "factory")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessReplay, volcano, "volcano")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
