// Opening a replay named on the command line.
#pragma once

#include "replay/replay_file.h"

#include <optional>

// The replay file at `path`, or none after its fault is written on standard error as "Problem: ...".
std::optional<Replay> readReplayOrReport(const char* path);
