// The work of one match frame without the show and the wait (the scene, the status strip, both fighters,
// the entity pass, the item regrowth and both player updates) on a quiet shipped level and in a busy
// moment, the scene with every cell full, and one copy of a frame's worth of memory as the yardstick.
// bench/report.py runs them and prints the medians and their ratios to the copy.
#include "files/settings.h"
#include "map/level_start.h"
#include "match/match.h"
#include "render/blit.h"
#include "render/scene.h"

#include "frame_scenes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// One frame's work as the match does it, with nobody at the keys.
void playFrameWork() {
    drawMatchFrame();
    advanceMatch({}, {});
}

void BM_QuietLevelFrame(benchmark::State& state) {
    startSceneMatch("maps/arena.map");
    for (auto _ : state)
        playFrameWork();
}
BENCHMARK(BM_QuietLevelFrame);

// The factory level, whose crushers and jump pads are at work, with the busy world added afresh every
// 140 frames outside the timing, before the fuses run out, so the mix stays the same.
void BM_BusyFrame(benchmark::State& state) {
    startSceneMatch("maps/factory.map");
    int framesLeft = 0;
    for (auto _ : state) {
        if (framesLeft-- == 0) {
            state.PauseTiming();
            startLevel();
            fillBusyWorld();
            framesLeft = 139;
            state.ResumeTiming();
        }
        playFrameWork();
    }
}
BENCHMARK(BM_BusyFrame);

void BM_SceneEveryCellFull(benchmark::State& state) {
    startSceneMatch("maps/arena.map");
    fillEveryCell();
    for (auto _ : state)
        drawScene();
}
BENCHMARK(BM_SceneEveryCellFull);

void BM_CopyOneFrame(benchmark::State& state) {
    std::vector<uint16_t> from(screenWidth * screenHeight, 0x1234);
    std::vector<uint16_t> to(screenWidth * screenHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyOneFrame);

} // namespace
