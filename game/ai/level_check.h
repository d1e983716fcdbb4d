// The level check over the move map: can a fighter get from the spawn points to everything else?
#pragma once

#include "ai/move_map.h"

#include <string>
#include <vector>

// What the check finds on the loaded, started level with its move map, each as "column,row: what".
// Reachable means on foot, without gear, from where a fighter lands after appearing on some spawn
// point: a standing cell some chain of moves ends in, or a cell such a move passes through. Errors:
// a spawn point where the fighter dies or never comes to rest, a spawn point that can only be left
// to die, and a pickup or item source that no fighter can reach.
std::vector<std::string> levelReachProblems(const MoveMap& map);
