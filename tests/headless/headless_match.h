// Matches with no window and no pacing: a shipped level played frame after frame, as fast as the
// machine goes, between two players steered as the options say (a keyboard nobody touches stands still).
#pragma once

#include "files/options.h"
#include "input/command.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct MatchFigures {
    int frames = 0;            // frames played
    bool reachedLimit = false; // a score reached the kill limit within the frames allowed
    int score[2] = {};
    int deaths[2] = {};             // times each player burst
    int levelDeaths[2] = {};        // deaths nobody was credited with: hazards, falls, crushers, its own blast
    int cellsVisited[2] = {};       // different map cells each player's centre was in
    int crusherDeaths[2] = {};      // deaths the game put down to a crusher
    int longestIdle[2] = {};        // most frames in a row a player was in play and pressed nothing
    int longestIdleEnd[2] = {};     // the frame count at which that spell ended
    int mostTurnsInASecond[2] = {}; // most changes of facing within any 60 frames in a row
    std::vector<int> killFrames[2];  // the frame counts at which each player's score rose
    std::vector<int> deathFrames[2]; // the frame counts at which each player burst
};

// What a trial or a test changes in a match: who steers a side, and what happens to the world between
// frames.
struct MatchHooks {
    std::function<void()> started;                        // after the match start, before the first frame
    std::function<void(int frames)> beforeFrame;          // with the frames played so far, before the commands
    // A side's presses in place of the options'. Set from nullptr: Clang 14 leaves out the default
    // constructor of an array of std::function made in a default argument, and the link fails.
    std::function<PlayerCommand(int player)> commands[2] = {nullptr, nullptr};
    std::function<void()> afterFrame;                     // after each world step
};

// Plays a match on the level file at `levelPath` with the game's own match start, commands and world
// step, the random sequence seeded with `seed`, until a score reaches `killLimit` or `maxFrames` have
// run. SDL's video must be open (the keyboard reads its key state). The match statistics are counted
// afresh and hold the match's figures afterwards.
MatchFigures playHeadlessMatch(const std::string& levelPath, const PlayerOptions sides[2], uint32_t seed,
                               int killLimit, int maxFrames, const MatchHooks& hooks = {});

// The longest run of frames of the match without one of `frames` (kill or death frames, say), from its
// start to its end.
int longestBetween(const MatchFigures& figures, const std::vector<int>& frames);

// The shipped levels: the stem of every .map file in the game folder's maps folder, sorted.
std::vector<std::string> shippedLevelNames(const std::string& gameDir);
