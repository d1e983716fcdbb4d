// What the level editor's palette offers: every wall tile, ladder, pickup, machine, harm, piece of scenery
// and mark the game knows, named in both languages, with the tile that pictures it.
#pragma once

#include "level_model.h"

#include <QString>

#include <vector>

// The sheet a palette picture comes from: the game's wall and item sheets, or a fighter for a spawn point.
enum class PaletteSheet { none, walls, items, fighters };

enum class PaletteGroup { walls, climbing, pickups, harms, moving, scenery, marks };
constexpr int paletteGroups = 7;

struct PaletteEntry {
    PaletteGroup group;
    QString czech;
    QString english;
    Brush brush;
    PaletteSheet sheet;
    int tile; // on the sheet: tile index (a wall or item code less one), or a fighter's frame
};

const std::vector<PaletteEntry>& paletteEntries();

// The entry whose brush gives exactly this cell when painted on an empty one, or null.
const PaletteEntry* entryForCell(Cell cell);
