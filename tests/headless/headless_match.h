// Matches with no window and no pacing: a shipped level played frame after frame, as fast as the
// machine goes, between two players steered as the options say (a keyboard nobody touches stands still).
#pragma once

#include "startup/options.h"

#include <cstdint>
#include <functional>
#include <string>

struct MatchFigures {
    int frames = 0;            // frames played
    bool reachedLimit = false; // a score reached the kill limit within the frames allowed
    int score[2] = {};
    int deaths[2] = {};         // times each player burst
    int levelDeaths[2] = {};    // deaths nobody was credited with: hazards, falls, crushers, its own blast
    int cellsVisited[2] = {};   // different map cells each player's centre was in
    int crusherDeaths[2] = {};  // deaths the game put down to a crusher
    int longestIdle[2] = {};    // most frames in a row a player was in play and pressed nothing
    int longestIdleEnd[2] = {}; // the frame count at which that spell ended
    int mostTurnsInASecond[2] = {}; // most changes of facing within any 60 frames in a row
};

// Plays a match on the level file at `levelPath` with the game's own match start, commands and world
// step, the random sequence seeded with `seed`, until a score reaches `killLimit` or `maxFrames` have
// run. SDL's video must be open (the keyboard reads its key state). `beforeFrame`, when given, is
// called with the frames played so far before each frame's commands are read (a test may change the
// world there).
MatchFigures playHeadlessMatch(const std::string& levelPath, const PlayerOptions sides[2], uint32_t seed,
                               int killLimit, int maxFrames,
                               const std::function<void(int)>& beforeFrame = nullptr);

// The shipped levels: the stem of every .map file in the game folder's maps folder, sorted.
std::vector<std::string> shippedLevelNames(const std::string& gameDir);
