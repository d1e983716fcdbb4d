// Online play's costs: a snapshot's size, save and restore on a busy level, a ten-frame rollback, and
// two sessions over a simulated link at a 120 ms round trip with 5 % loss for each input delay: the
// bytes each side sends a second, the share of frames a side waited, and how much it played again.
#include "entities/entity.h"
#include "match/match.h"
#include "online_match.h"
#include "platform/sound.h"
#include "recorded_match.h"
#include "replay/world_snapshot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t busySeed = 77;
constexpr int busyFrames = 6000;

int entityCount() {
    int count = 0;
    forEachEntity([&count](const Entity&) { ++count; });
    return count;
}

std::filesystem::path level(const std::string& name) {
    return std::filesystem::path(GAME_DIR) / "maps" / (name + ".map");
}

// The world at the busiest frame (the most entities) of a seeded fighting match on the level.
int startBusyWorld(const std::string& name) {
    int most = 0, busiest = 1, frame = 0;
    playRandomMatch(level(name), busySeed, busyFrames, [&] {
        ++frame;
        if (entityCount() > most) {
            most = entityCount();
            busiest = frame;
        }
    });
    playRandomMatch(level(name), busySeed, busiest);
    return entityCount();
}

void BM_SnapshotSave(benchmark::State& state, const char* name) {
    const int entities = startBusyWorld(name);
    WorldSnapshot snapshot;
    for (auto _ : state)
        snapshot.save();
    state.counters["entities"] = entities;
    state.counters["bytes"] = static_cast<double>(snapshot.bytes());
}

void BM_SnapshotRestore(benchmark::State& state, const char* name) {
    const int entities = startBusyWorld(name);
    WorldSnapshot snapshot;
    snapshot.save();
    for (auto _ : state)
        snapshot.restore();
    state.counters["entities"] = entities;
}

// A correction ten frames deep as the session makes it: the world restored, then ten frames played
// again with sound muted, each saved before it is played, and the frame after them saved.
void BM_Rollback10(benchmark::State& state, const char* name) {
    const int entities = startBusyWorld(name);
    std::vector<WorldSnapshot> ring(11);
    ring[0].save();
    muteSounds(true);
    for (auto _ : state) {
        ring[0].restore();
        for (int i = 0; i < 10; ++i) {
            if (i > 0)
                ring[i].save();
            PlayerCommand first, second;
            first.right = second.left = true;
            first.fire = i % 3 == 0;
            second.fire = i % 3 == 1;
            advanceMatch(first, second);
        }
        ring[10].save();
    }
    muteSounds(false);
    state.counters["entities"] = entities;
}

BENCHMARK_CAPTURE(BM_SnapshotSave, factory, "factory")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SnapshotSave, volcano, "volcano")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SnapshotRestore, factory, "factory")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SnapshotRestore, volcano, "volcano")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Rollback10, factory, "factory")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Rollback10, volcano, "volcano")->Unit(benchmark::kMicrosecond);

// A player who changes what it holds every few frames: the same presses whatever the input delay, so
// the delays compare on one stream of commands.
PlayerCommand pattern(int player, int32_t frame) {
    const int32_t f = frame + 17 * player;
    return {(f / 40) % 3 == 0, (f / 40) % 3 == 1, (f / 25) % 4 == 0, f % 9 == player};
}

// A minute of play (7200 frames) at the live window's pacing, two frames a 16 ms period with now and
// then one a millisecond late, over 60 ms each way (± 20 ms) with 5 % of the datagrams lost, with the
// input delay of the first argument and the prediction window of the second, between two hard
// computers (third argument 0) or two scripted players (1); each repetition another seed.
void BM_OnlineMinute(benchmark::State& state) {
    static uint32_t seed = 0;
    RollbackOptions options;
    options.inputDelay = static_cast<int>(state.range(0));
    options.window = static_cast<int>(state.range(1));
    LinkConditions link;
    link.delayMs = 40;
    link.jitterMs = 40;
    link.loss = 0.05;
    OnlineSide sides[2] = {{}, {}};
    if (state.range(2) == 1)
        for (int player = 0; player < 2; ++player)
            sides[player].steer = [player](int32_t frame) { return pattern(player, frame); };
    for (OnlineSide& side : sides)
        side.livePacing = true;
    sides[0].slowEvery = 3;
    sides[1].slowEvery = 5;
    sides[0].escapeAt = 7200;
    double bytesPerSecond = 0, datagramsPerSecond = 0, waitShare = 0, syncShare = 0, replayedPerFrame = 0,
           perRollback = 0, deepest = 0;
    for (auto _ : state) {
        link.seed = ++seed;
        const OnlineRun run = playOnlineMatch(level("arena"), seed, 1000, link, options, sides, 120000);
        for (const OnlineSideResult& side : run.side) {
            const double frames = std::max(side.framesPlayed, 1);
            const double seconds = std::max(side.finishedAtMs, 1u) / 1000.0;
            bytesPerSecond = std::max(bytesPerSecond, side.bytesSent / seconds);
            datagramsPerSecond = std::max(datagramsPerSecond, side.counts.datagramsSent / seconds);
            waitShare = std::max(waitShare, side.counts.windowWaits / frames);
            syncShare = std::max(syncShare, side.counts.syncWaits / frames);
            replayedPerFrame = std::max(replayedPerFrame, side.counts.replayedFrames / frames);
            if (side.counts.rollbacks > 0)
                perRollback =
                    std::max(perRollback, double(side.counts.replayedFrames) / side.counts.rollbacks);
            deepest = std::max(deepest, double(side.counts.deepest));
        }
    }
    state.counters["bytes_per_s"] = bytesPerSecond;
    state.counters["messages_per_s"] = datagramsPerSecond;
    state.counters["window_wait_share"] = waitShare;
    state.counters["sync_wait_share"] = syncShare;
    state.counters["replayed_per_frame"] = replayedPerFrame;
    state.counters["frames_per_rollback"] = perRollback;
    state.counters["deepest_rollback"] = deepest;
}
BENCHMARK(BM_OnlineMinute)
    ->ArgsProduct({{0, 1, 2, 3}, {10, 12}, {0, 1}})
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
