// A level file's three layers, read and written without SDL: the game's loader and the launcher's level
// editor share this one reading of the format.
#pragma once

#include "files/file_write.h"

#include <cstdint>
#include <string>

constexpr int mapColumns = 32;
constexpr int mapRows = 24;
constexpr int mapCells = mapColumns * mapRows;

// A map file: the wall, item and attribute layers, 1536 bytes each, every code a little-endian 16-bit
// word in reading order (row by row). A shorter file loads when it gives each layer at least one whole
// word; bytes past the layers are no part of the level.
constexpr int mapFileBytes = 3 * mapCells * 2;
constexpr int mapFileLeastBytes = 2 * mapCells * 2 + 2;

struct MapLayers {
    uint16_t wall[mapCells];
    uint16_t item[mapCells];
    uint16_t attribute[mapCells];
};

// Fills the layers from a map file's bytes in turn, each as far as the bytes reach, leaving the rest of it
// as it was; false at the first layer that gets not one whole word, the layers before it filled.
bool readMapLayers(const std::string& bytes, MapLayers& layers);

// The file's bytes for these layers, followed by `tail`: what a file read earlier held past its layers.
std::string mapFileOf(const MapLayers& layers, const std::string& tail = std::string());

// Writes the level to `path` whole, replacing the file there, through writeWholeFile.
FileWrite writeMapFile(const std::string& path, const MapLayers& layers,
                       const std::string& tail = std::string());
