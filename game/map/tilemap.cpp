// The tile map: reading a level file into its layers, the cell queries and item regrowth.
#include "map/tilemap.h"

#include "files/file_read.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>

TileMap tileMap;

static constexpr int16_t regrowDelay = 20; // regrowth passes before a taken item may come back
static constexpr int sourceToItem = itemBlow - attrFirstSource; // source 9 grows item 25, ..., 16 grows 32

static bool isSource(uint16_t attribute) {
    return attribute >= attrFirstSource && attribute <= attrLastSource;
}

// Fills one layer from the file's bytes at `offset`, as far as they reach, leaving the rest of the layer
// as it was; it fails only when not one whole word is there.
static bool readLayer(const std::string& bytes, size_t offset, uint16_t* layer) {
    const size_t available = bytes.size() > offset ? bytes.size() - offset : 0;
    const size_t words = std::min<size_t>(available, mapCells * 2) / 2;
    for (size_t i = 0; i < words; ++i) {
        const auto low = static_cast<unsigned char>(bytes[offset + 2 * i]);
        const auto high = static_cast<unsigned char>(bytes[offset + 2 * i + 1]);
        layer[i] = static_cast<uint16_t>(low | high << 8);
    }
    return words > 0;
}

std::optional<std::string> readMapFile(const char* path) {
    // Only the three layers are read; a FIFO or a device named as the level counts as missing.
    return readFileStart(path, mapFileBytes);
}

bool loadMapBytes(const std::string& bytes) {
    return mapBytesInto(bytes, tileMap);
}

bool mapBytesInto(const std::string& bytes, TileMap& layers) {
    size_t offset = 0;
    for (uint16_t* layer : {layers.wall, layers.item, layers.attribute}) {
        if (!readLayer(bytes, offset, layer)) {
            return false;
        }
        offset += mapCells * 2;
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
