// The computer's decision in one frame beside the frame's own work, both measured in the same run on
// matches where two hard computers play: the decision of one computer (its look, its threat reading
// and, when it stands, its route planning), and the frame's drawing and world step that it comes with.
// Run with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true for the medians.
#include "ai/computer.h"
#include "files/settings.h"
#include "match/match.h"

#include "frame_scenes.h"
#include "headless_match.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr PlayerOptions hardComputer{Control::computer, Skill::hard};

// A match of two hard computers on `level`, played a while so that both are armed and at work.
void startBusyMatch(const char* level) {
    const PlayerOptions sides[2] = {hardComputer, hardComputer};
    playHeadlessMatch(std::string("maps/") + level + ".map", sides, 1, 100000, 600);
}

void BM_ComputerDecision(benchmark::State& state, const char* level) {
    startBusyMatch(level);
    for (auto _ : state) {
        const PlayerCommand first = computerCommand(0);
        state.PauseTiming();
        const PlayerCommand second = computerCommand(1);
        advanceMatch(first, second);
        state.ResumeTiming();
        benchmark::DoNotOptimize(first);
    }
}
BENCHMARK_CAPTURE(BM_ComputerDecision, arena, "arena");
BENCHMARK_CAPTURE(BM_ComputerDecision, factory, "factory");

// The frame's own work as frame_bench measures it (drawing and the world step), in the same matches.
void BM_FrameWork(benchmark::State& state, const char* level) {
    startBusyMatch(level);
    for (auto _ : state) {
        state.PauseTiming();
        const PlayerCommand first = computerCommand(0);
        const PlayerCommand second = computerCommand(1);
        state.ResumeTiming();
        drawMatchFrame();
        advanceMatch(first, second);
    }
}
BENCHMARK_CAPTURE(BM_FrameWork, arena, "arena");
BENCHMARK_CAPTURE(BM_FrameWork, factory, "factory");

} // namespace
