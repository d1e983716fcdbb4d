// The match: the chosen level played frame by frame until Escape.
#pragma once

#include <cstdint>

// Frames run since the match began.
extern int32_t frameCounter;

// Plays the match's start sound, then loads and starts the level of the settings; ends the program
// when the level file is missing.
void startMatch();

// One frame of the match: draw, show, read the events, pace, advance the world. False when the match
// is over.
bool playMatchFrame();

// The whole match: its start, then frames until it is over.
void runMatch();
