// The rules a level's cells follow for the game to draw and run them: codes its sheets have tiles
// for, spawn points, item sources, jump pads and crushers where they work.
#pragma once

#include "map/tilemap.h"

#include <string>
#include <vector>

// What the level check finds: on a cell, or (cell -1) on the whole level. An error stops the level
// being played well; a warning is worth a look.
struct LevelFinding {
    int cell;
    bool error;
    std::string text; // one sentence for the level's maker
};

// How many 20 x 20 tiles the wall and item sheets hold.
struct SheetTiles {
    int walls;
    int items;
};

// The rules' findings over the three layers (the regrowth timers are not looked at), cell by cell in
// reading order, then the whole level's.
std::vector<LevelFinding> levelRuleFindings(const TileMap& layers, SheetTiles sheets);
