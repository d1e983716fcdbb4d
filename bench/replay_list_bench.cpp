// Listing the Replays page's folder: 5000 ten-minute matches (36000 frames at 60 frames a second, both
// players holding their keys for 1 to 30 frames, about the size of a played match) written by the game's own
// writer into a temporary folder, read the first time and again with nothing changed since, beside every
// file decoded whole. CPU time of the reading thread.
#include "replay/replay_file.h"
#include "replay_listing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int replays = 5000;
constexpr size_t matchFrames = 36000;

// A match whose keys change in bursts of 1 to 30 frames for each player, from a fixed seed.
Replay tenMinuteMatch(int index) {
    Replay r;
    r.gameVersion = "bench";
    r.recordedAt = 1767261600 + index * 700;
    r.settings = {"Koloredina", "Dravenka", "maps/arena.map", 1, 3, 0, 60, 1, 0, 0};
    r.levelBytes.assign(4608, '\1');
    uint32_t random = 12345u + static_cast<uint32_t>(index);
    const auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return random >> 16;
    };
    for (auto& commands : r.commands) {
        while (commands.size() < matchFrames) {
            const unsigned keys = next();
            const PlayerCommand held{(keys & 1) != 0, (keys & 2) != 0, (keys & 4) != 0, (keys & 8) != 0};
            commands.insert(commands.end(), std::min<size_t>(1 + next() % 30, matchFrames - commands.size()),
                            held);
        }
    }
    r.score1 = 50;
    r.score2 = index % 50;
    return r;
}

class Folder {
  public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "replay_list_bench.XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path_ = pattern;
        for (int i = 0; i < replays; ++i) {
            const std::string bytes = encodeReplay(tenMinuteMatch(i));
            bytes_ += bytes.size();
            std::ofstream(path_ / ("match" + std::to_string(i) + ".zrp"), std::ios::binary) << bytes;
        }
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    QByteArray path() const { return QByteArray::fromStdString(path_.string()); }
    size_t bytes() const { return bytes_; }

  private:
    std::filesystem::path path_;
    size_t bytes_ = 0;
};

const Folder& folder() {
    static const Folder made;
    return made;
}

void BM_ListReplaysFirstTime(benchmark::State& state) {
    const std::atomic<bool> stop{false};
    const QByteArray path = folder().path();
    size_t listed = 0;
    for (auto _ : state)
        listed = listReplays(path, {}, stop).size();
    state.counters["files"] = static_cast<double>(listed);
    state.counters["bytes_per_file"] = static_cast<double>(folder().bytes()) / replays;
}
BENCHMARK(BM_ListReplaysFirstTime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// The yardstick: every file decoded whole, commands and all, as a replay is read to be played.
void BM_DecodeEveryReplayWhole(benchmark::State& state) {
    const std::string path = folder().path().toStdString();
    size_t frames = 0;
    for (auto _ : state)
        for (int i = 0; i < replays; ++i)
            frames += readReplayFile((path + "/match" + std::to_string(i) + ".zrp").c_str()).frames;
    benchmark::DoNotOptimize(frames);
}
BENCHMARK(BM_DecodeEveryReplayWhole)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_ListReplaysAgainUnchanged(benchmark::State& state) {
    const std::atomic<bool> stop{false};
    const ReplayListing before = listReplays(folder().path(), {}, stop);
    size_t listed = 0;
    for (auto _ : state)
        listed = listReplays(folder().path(), before, stop).size();
    state.counters["files"] = static_cast<double>(listed);
}
BENCHMARK(BM_ListReplaysAgainUnchanged)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
