// Reading and writing the layers of a level file.
#include "files/map_file.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace {

// Fills one layer from the bytes at `offset`, as far as they reach; fails only when not one whole word
// is there.
bool readLayer(const std::string& bytes, size_t offset, uint16_t* layer) {
    const size_t available = bytes.size() > offset ? bytes.size() - offset : 0;
    const size_t words = std::min<size_t>(available, mapCells * 2) / 2;
    for (size_t i = 0; i < words; ++i) {
        const auto low = static_cast<unsigned char>(bytes[offset + 2 * i]);
        const auto high = static_cast<unsigned char>(bytes[offset + 2 * i + 1]);
        layer[i] = static_cast<uint16_t>(low | high << 8);
    }
    return words > 0;
}

} // namespace

bool readMapLayers(const std::string& bytes, MapLayers& layers) {
    size_t offset = 0;
    for (uint16_t* layer : {layers.wall, layers.item, layers.attribute}) {
        if (!readLayer(bytes, offset, layer))
            return false;
        offset += mapCells * 2;
    }
    return true;
}

std::string mapFileOf(const MapLayers& layers, const std::string& tail) {
    std::string bytes;
    bytes.reserve(mapFileBytes + tail.size());
    for (const uint16_t* layer : {layers.wall, layers.item, layers.attribute})
        for (int cell = 0; cell < mapCells; ++cell) {
            bytes.push_back(static_cast<char>(layer[cell] & 0xff));
            bytes.push_back(static_cast<char>(layer[cell] >> 8));
        }
    return bytes + tail;
}

FileWrite writeMapFile(const std::string& path, const MapLayers& layers, const std::string& tail) {
    return writeWholeFile(path, mapFileOf(layers, tail), WriteRule::replace);
}
