// The statistics of a match as stable text: one "key value1 value2" line per figure, both players' values
// side by side, so that people can read it and the launcher can parse it.
#pragma once

#include "statistics/match_statistics.h"

#include <string>

// The first line is "zarbo-statistics 1"; the names line holds the two names separated by tabs; then
// one line for each of statisticsKeys in its order: "score", "frames" and one line per figure (kills.*,
// deaths.*, shots, hits, items.*, frames_alive, longest_kill_run).
std::string statisticsText(const MatchStatistics& statistics, const std::string& name1,
                           const std::string& name2, int32_t score1, int32_t score2, int32_t fps);
