// Fighters the computer is tried against: one that stands still at a chosen spot every life, one that
// walks back to a chosen cell every life as a person would, and the spots of a level worth trying.
#pragma once

#include "headless_match.h"

#include <string>
#include <vector>

// A place on a level to try: a map cell and what makes it worth trying.
struct TrialSpot {
    int cell;
    const char* kind; // "spawn", "pad" or "ladder"
};

// The spawn points, jump pad cells and ladder cells of the level file at `levelPath`, in cell order
// within each kind. Loads the file into the map.
std::vector<TrialSpot> levelSpots(const std::string& levelPath);

// Hooks that put `player` at the centre of `cell`, at rest, at the start and after each death; it
// presses nothing.
MatchHooks stillAtSpot(int player, int cell);

// Hooks that make `player` walk back to standing cell `cell` after each death, over the level's move
// map with the computer's route planner, and stand there; it never fires. The move map is built once
// per level file and kept.
MatchHooks returnToCell(int player, int cell, const std::string& levelPath);

// The move map of the started level at `levelPath`, built at its first use and kept.
const struct MoveMap& keptMoveMap(const std::string& levelPath);
