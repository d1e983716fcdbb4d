// The level check over the move map: can a fighter get from the spawn points to everything else?
#pragma once

#include "ai/level_rules.h"
#include "ai/move_map.h"

#include <string>
#include <vector>

struct SandboxLevel;

// What the reach check finds, and where fighters get to.
struct LevelReach {
    std::vector<LevelFinding> problems; // all errors
    std::vector<bool> reached;          // per cell: a fighter on foot stands there or passes through it
};

// The check of a level with its move map: `layers` are the level's layers as its file holds them (or
// as the level start left them), `level` what its sandbox plays on; the world is set aside while the
// spawn points are tried, and put back. Reachable means on foot, without gear, from where a fighter
// lands after appearing on some spawn point: a standing cell some chain of moves ends in, or a cell
// such a move passes through. Errors: a spawn point where the fighter dies or never comes to rest, a
// spawn point that cannot be left, or can be left only to die, a spawn point from which no other one
// can be reached or which no other one leads to (a fighter there could never meet the other, or never
// come back), and a pickup or item source that no fighter can reach.
LevelReach levelReach(const MoveMap& map, const TileMap& layers, const SandboxLevel& level);

// The same on the loaded, started level, each problem as "column,row: what".
std::vector<std::string> levelReachProblems(const MoveMap& map);
