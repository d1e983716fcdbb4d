// Turning a freshly loaded map into a playable level.
#pragma once

#include <cstdint>

// Spawn points (attribute 2) of the level, counted at its start.
extern int32_t spawnPointCount;

// Empties the entity list, replaces the jump-pad and crusher markers, counts spawn points,
// makes the match's held keys read as released and starts the level music.
void startLevel();
