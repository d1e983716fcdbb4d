// The match: the chosen level played frame by frame until Escape or a score at the kill limit.
#pragma once

#include "input/command.h"
#include "match/frame_loop.h"

#include <cstdint>
#include <string>

// The seed the game's random sequence started from for this match.
extern uint32_t matchSeed;

// Plays the match's start sound, loads and starts the level of the settings and creates the two
// players; gives the bytes the level was loaded from, and ends the program when the level file is
// missing.
std::string startSettingsLevel();

// Starts the level already in the map and creates the two players.
void startLoadedMatch();

// The drawing of a match frame: the scene, the status strip and both players.
void drawMatchFrame();

// The world's step of a match frame: every entity, the item regrowth on every 25th frame and both
// players under their commands.
void advanceMatch(const PlayerCommand& first, const PlayerCommand& second);

// The match as it is played: over after a frame in which Escape is held or a score reached the kill
// limit.
extern const Stage playedMatch;

// The match as a recording plays it again: the recording's end is the match's end.
extern const Stage recordedMatch;

// Loads a level file and gives the bytes it was loaded from; when it cannot be read, reports it under
// `shownName` and ends the program with status 0.
std::string loadLevelOrExit(const char* path, const char* shownName);
