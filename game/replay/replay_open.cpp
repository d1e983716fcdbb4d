// Reading a replay file for the command line, with the reader's fault in the game's start-up words.
#include "replay/replay_open.h"

#include <cstdio>
#include <utility>

std::optional<Replay> readReplayOrReport(const char* path) {
    ReplayRead read = readReplayFile(path);
    if (!read.replay)
        std::fprintf(stderr, "Problem: %s: %s\n", path, read.fault.c_str());
    return std::move(read.replay);
}
