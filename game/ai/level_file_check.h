// The whole level check of a level's layers, as the level editor shows it: the level rules, and where
// fighters get to over the level's move map with what stops them.
#pragma once

#include "ai/level_rules.h"
#include "map/tilemap.h"

#include <vector>

struct LevelCheck {
    std::vector<LevelFinding> findings; // the rules' findings in reading order, then the reach problems
    std::vector<bool> reachable;        // per cell, as levelReach finds it
};

// Builds the move map of the layers as a level file holds them, without loading them into the world
// (the world is set aside while the moves are played, and put back).
LevelCheck checkLevelLayers(const TileMap& layers, SheetTiles sheets);
