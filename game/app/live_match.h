// The match played at the screen: the players' own controls, the window's pacing and pause, and the
// recorder watching every command taken; then the victory screen, counted in the recording.
#pragma once

// Starts the match of the settings: its level and players, each player's controls and the recording.
void startMatch();

// One frame of the match; false when it is over.
bool playMatchFrame();

// One frame of the victory screen after the match, started with startVictoryScreen; false when it is
// over.
bool playVictoryFrame();

// The whole match: its start, frames until it is over, then the victory screen; the match is recorded
// and kept in replays/ when it is over or the game is closed.
void runMatch();
