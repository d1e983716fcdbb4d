// Two machines of an online match in one process: each side's world is kept in a snapshot and put in
// place for that side's turn, its session talks to the other's over a simulated link, and a virtual
// millisecond clock paces both frame loops, each frame's period made longer by the session's stretches
// as they add up to whole milliseconds.
#pragma once

#include "online/rollback_session.h"
#include "replay/replay_file.h"
#include "simulated_link.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

struct OnlineSide {
    // The presses of this side's player for the frame about to be played; none: a hard computer.
    std::function<PlayerCommand(int32_t frame)> steer;
    uint32_t startMs = 0;  // when this side's first frame may be played
    int32_t escapeAt = -1; // Escape pressed when this frame is about to be played
    int32_t goneAt = -1;   // the machine stops (sends and plays nothing more) at this frame
    // The world's step on this side; none: the match's own.
    void (*advance)(const PlayerCommand& first, const PlayerCommand& second) = nullptr;
    // Paced as the live window paces a match at 60 frames a second (match/pacing.h): two frames back to
    // back each 16 ms, as frames cost no time here; else one frame each 16 ms.
    bool livePacing = false;
    // Every this many frames one takes a millisecond to reach its wait, as a real frame's work now and
    // then crosses a tick of the clock; 0: none.
    int32_t slowEvery = 0;
};

struct OnlineSideResult {
    OnlineEnd end = OnlineEnd::none;
    int32_t lastFrame = -1;
    int32_t desyncFrame = -1;
    Replay replay; // the match's header with the commands this side recorded
    std::vector<std::pair<int32_t, uint64_t>> digests;
    RollbackCounts counts;
    int32_t framesPlayed = 0; // frames its frame loop played
    uint64_t finalDigest = 0; // the world when it finished
    int32_t score[2] = {};
    int64_t bytesSent = 0;
    uint32_t finishedAtMs = 0;
};

struct OnlineRun {
    OnlineSideResult side[2];
    uint32_t elapsedMs = 0;
    // Every 100 ms while both play: side 0's frame less side 1's.
    std::vector<int32_t> frameGaps;
};

// Plays an online match on `level` (hard computers or the sides' own steering) until both sides have
// finished (or gone) or `mostMs` have passed. `options` gives the delay, window and digest spacing;
// each side's player and step are set from `sides`. The side order is the host's, then the joiner's.
OnlineRun playOnlineMatch(const std::filesystem::path& level, uint32_t seed, int32_t killLimit,
                          const LinkConditions& conditions, const RollbackOptions& options,
                          const OnlineSide sides[2], uint32_t mostMs);

// The side the harness is playing at the moment (0 or 1), for a test's own step.
int onlineSideNow();
