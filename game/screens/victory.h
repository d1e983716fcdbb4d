// The victory screen: the small fixed map maps/win1 with the winner, the loser and a headline.
#pragma once

#include "match/frame_loop.h"

#include <cstdint>

// The victory screen ends by itself after this many frames.
constexpr int32_t victoryScreenFrames = 2000;

// Loads and starts maps/win1, places the winner on its first spawn point and the loser on its second
// (both on the second for a draw), fixes the headline and revives both players; ends the program when
// the map is missing.
void startVictoryScreen();

// The frames of the victory screen: the world runs on and the players fall and stand without input;
// over after a frame in which Escape is held, or after 2000 frames.
extern const Stage victoryScreen;

// The headline of the screen as it stands (a Windows-1250 text).
const char* victoryHeadline();
