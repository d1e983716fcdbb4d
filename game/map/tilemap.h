// The loaded level: wall, item and attribute layers, regrowth timers, and the cell queries.
#pragma once

#include "files/map_file.h"

#include <cstdint>
#include <optional>
#include <string>

constexpr int cellSize = 20;
constexpr int statusHeight = 20; // the map starts below the status strip

// Item codes the game acts on.
enum ItemCode : uint16_t {
    itemLadder = 5,
    itemJumpPadMarker = 9,
    itemBlow = 25,
    itemBombs = 26,
    itemGrenades = 27,
    itemGun = 28,
    itemExplosiveBody = 29,
    itemJetpack = 30,
    itemParachute = 31,
    itemHealth = 32,
    itemCrusherMarker = 33,
    itemCrusherShaft = 34,
};

// Attribute codes the game acts on; 9..16 are item sources growing item code attribute + 16.
enum AttributeCode : uint16_t {
    attrSpawnPoint = 2,
    attrHazard = 3,
    attrDeadly = 4,
    attrAnimated = 8,
    attrFirstSource = 9,
    attrLastSource = 16,
};

// The layers as the file gives them (files/map_file.h), and the regrowth timers, which no file holds.
struct TileMap : MapLayers {
    int16_t regrowTimer[mapCells];
};

// The one map of the run; each load overwrites it in place.
extern TileMap tileMap;

// Reads a map file into the layers; false when it cannot be opened or is too short.
bool loadMap(const char* path);

// Fills the layers from a map file's bytes, as loadMap does with the file's; false when they are too
// few. A short file fills each layer as far as it reaches and leaves the rest as it was.
bool loadMapBytes(const std::string& bytes);
// The same into other layers than the loaded map's.
bool mapBytesInto(const std::string& bytes, TileMap& layers);

// The bytes loadMap would read from a map file: its first mapFileBytes; nothing when it cannot be read.
std::optional<std::string> readMapFile(const char* path);

// The cell queries are inline: every player update asks them a dozen times.
inline bool inGrid(int column, int row) {
    return column >= 0 && column < mapColumns && row >= 0 && row < mapRows;
}

// Whether a moving thing may be at screen pixel (x, y).
inline bool isPassable(int x, int y) {
    const int mapY = y - statusHeight;
    if (mapY < 0) {
        return false;
    }
    // Both are known not to be negative before they are divided, which lets the division by the cell
    // size be a multiplication without a sign's correction.
    const unsigned row = static_cast<unsigned>(mapY) / cellSize;
    if (row >= static_cast<unsigned>(mapRows)) {
        return true; // open below the map
    }
    if (x < 0 || x >= mapColumns * cellSize) {
        return false; // closed beside it
    }
    const unsigned cell = row * mapColumns + static_cast<unsigned>(x) / cellSize;
    const uint16_t item = tileMap.item[cell];
    // The crusher's two codes are neighbours.
    static_assert(itemCrusherShaft == itemCrusherMarker + 1);
    return tileMap.wall[cell] == 0 && static_cast<uint16_t>(item - itemCrusherMarker) > 1;
}

// Item and attribute codes of a cell; 0 for any cell outside the grid.
inline int itemAt(int column, int row) {
    return inGrid(column, row) ? tileMap.item[row * mapColumns + column] : 0;
}
inline int attributeAt(int column, int row) {
    return inGrid(column, row) ? tileMap.attribute[row * mapColumns + column] : 0;
}

// Writes an item code and rearms the regrowth timer of a source cell. The cell must be inside the grid.
void setItem(int column, int row, int code);

// One regrowth pass over the source cells.
void regrowItems();
