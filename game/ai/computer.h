// The computer player: steers a fighter through the four inputs a person has, reading the world and
// never writing to it; its chance comes from its own generator.
#pragma once

#include "ai/move_map.h"
#include "files/options.h"
#include "input/command.h"

#include <cstdint>

// Takes over `player` (0 or 1) for a match on the started level whose moves `map` holds; the map must
// stay in place while the computer plays. `seed` is the match's seed.
void startComputer(int player, Skill skill, uint32_t seed, const MoveMap& map);

// Hands `player` back: computerCommand gives it no presses from now on.
void stopComputer(int player);

// The computer's presses for `player` in this frame; called once a frame, before the world advances.
PlayerCommand computerCommand(int player);

// How many frames late `player`'s computer sees the world: its skill's reaction time at the match's
// frame-rate limit (the README's skill table).
int computerReactionFrames(int player);
