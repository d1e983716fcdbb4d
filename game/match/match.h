// The match: the chosen level played frame by frame until Escape or a score at the kill limit.
#pragma once

#include <cstdint>

// Frames run since the match began.
extern int32_t frameCounter;

// Loads and starts the level of the settings, creates the two players and runs the frame loop; ends
// the program when the level file is missing.
void runMatch();
