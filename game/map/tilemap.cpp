// The tile map: reading a level file into its layers, the cell queries and item regrowth.
#include "map/tilemap.h"

#include "files/file_read.h"

#include <algorithm>
#include <iterator>

TileMap tileMap;

static constexpr int16_t regrowDelay = 20; // regrowth passes before a taken item may come back
static constexpr int sourceToItem = itemBlow - attrFirstSource; // source 9 grows item 25, ..., 16 grows 32

static bool isSource(uint16_t attribute) {
    return attribute >= attrFirstSource && attribute <= attrLastSource;
}

std::optional<std::string> readMapFile(const char* path) {
    // Only the three layers are read; a FIFO or a device named as the level counts as missing.
    return readFileStart(path, mapFileBytes);
}

bool loadMapBytes(const std::string& bytes) {
    return mapBytesInto(bytes, tileMap);
}

bool mapBytesInto(const std::string& bytes, TileMap& layers) {
    if (!readMapLayers(bytes, layers)) {
        return false;
    }
    std::fill(std::begin(layers.regrowTimer), std::end(layers.regrowTimer), int16_t{0});
    return true;
}

bool loadMap(const char* path) {
    const std::optional<std::string> bytes = readMapFile(path);
    return bytes && loadMapBytes(*bytes);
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
