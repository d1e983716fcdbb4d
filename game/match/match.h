// The match: the chosen level played frame by frame until Escape or a score at the kill limit.
#pragma once

#include "input/command.h"

#include <cstdint>
#include <string>

// Frames run since the match began.
extern int32_t frameCounter;

// The seed the game's random sequence started from for this match.
extern uint32_t matchSeed;

// Plays the match's start sound, loads and starts the level of the settings, creates the two players
// and starts their controls; ends the program when the level file is missing.
void startMatch();

// Starts the level already in the map, creates the two players and starts their controls.
void startLoadedMatch();

// The drawing of a match frame: the scene, the status strip and both players.
void drawMatchFrame();

// The world's step of a match frame: every entity, the item regrowth on every 25th frame and both
// players under their commands.
void advanceMatch(const PlayerCommand& first, const PlayerCommand& second);

// One frame of the match: draw, show, read the events and the commands, pace, advance the world and
// the players.
// False when the match is over.
bool playMatchFrame();

// The whole match: its start, frames until it is over, then the victory screen; the match is recorded
// and kept in replays/ when it is over or the game is closed.
void runMatch();

// Loads a level file and gives the bytes it was loaded from; when it cannot be read, reports it under
// `shownName` and ends the program with status 0.
std::string loadLevelOrExit(const char* path, const char* shownName);
