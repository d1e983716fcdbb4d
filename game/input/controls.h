// Who steers each player in a match, and the one place that makes each frame's commands.
#pragma once

#include "input/command.h"

#include <cstdint>

// Sets up each player's source as `options` chooses, once the level and the players are in place.
// `seed` is the match's random seed, from which any source that needs chance draws its own.
void startControls(uint32_t seed);

// Each player's command for this frame, once the frame's events have been drained.
void readCommands(PlayerCommand commands[2]);
