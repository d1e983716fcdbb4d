// The tile map: reading a level file into its layers, the cell queries and item regrowth.
#include "map/tilemap.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>

TileMap tileMap;

static constexpr int16_t regrowDelay = 20; // regrowth passes before a taken item may come back
static constexpr int sourceToItem = itemBlow - attrFirstSource; // source 9 grows item 25, ..., 16 grows 32

static bool inGrid(int column, int row) {
    return column >= 0 && column < mapColumns && row >= 0 && row < mapRows;
}

static bool isSource(uint16_t attribute) {
    return attribute >= attrFirstSource && attribute <= attrLastSource;
}

// Reads up to one layer of little-endian words. A short read fills the layer as far as the file goes
// and leaves the rest as it was; it fails only when not one whole word arrives.
static bool readLayer(std::FILE* file, uint16_t* layer) {
    unsigned char bytes[mapCells * 2];
    const size_t words = std::fread(bytes, 1, sizeof bytes, file) / 2;
    for (size_t i = 0; i < words; ++i) {
        layer[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return words > 0;
}

bool loadMap(const char* path) {
    // Read-only, so that a level in a read-only folder still loads; nothing is ever written back.
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        return false;
    }
    for (uint16_t* layer : {tileMap.wall, tileMap.item, tileMap.attribute}) {
        if (!readLayer(file, layer)) {
            std::fclose(file);
            return false;
        }
    }
    std::fill(std::begin(tileMap.regrowTimer), std::end(tileMap.regrowTimer), int16_t{0});
    std::fclose(file);
    return true;
}

bool isPassable(int x, int y) {
    const int mapY = y - statusHeight;
    if (mapY < 0) {
        return false;
    }
    // Division truncates toward zero, so x from -19 to -1 lands in column 0; the x < 0 test keeps it out.
    const int column = x / cellSize;
    const int row = mapY / cellSize;
    if (x < 0 || column >= mapColumns || row >= mapRows) {
        return row >= mapRows; // open below the map, closed beside it
    }
    const int cell = row * mapColumns + column;
    const uint16_t item = tileMap.item[cell];
    return tileMap.wall[cell] == 0 && item != itemCrusherMarker && item != itemCrusherShaft;
}

int itemAt(int column, int row) {
    return inGrid(column, row) ? tileMap.item[row * mapColumns + column] : 0;
}

int attributeAt(int column, int row) {
    return inGrid(column, row) ? tileMap.attribute[row * mapColumns + column] : 0;
}

void setItem(int column, int row, int code) {
    const int cell = row * mapColumns + column;
    tileMap.item[cell] = static_cast<uint16_t>(code);
    // Any write into a source cell restarts its countdown, clearing it included.
    if (isSource(tileMap.attribute[cell])) {
        tileMap.regrowTimer[cell] = regrowDelay;
    }
}

void regrowItems() {
    for (int cell = 0; cell < mapCells; ++cell) {
        const uint16_t attribute = tileMap.attribute[cell];
        if (!isSource(attribute)) {
            continue;
        }
        int16_t& timer = tileMap.regrowTimer[cell];
        if (timer >= 0) {
            --timer;
        } else if (tileMap.item[cell] == 0) {
            // The timer stays negative: a source that has counted down refills whenever it is found empty.
            tileMap.item[cell] = static_cast<uint16_t>(attribute + sourceToItem);
        }
    }
}
