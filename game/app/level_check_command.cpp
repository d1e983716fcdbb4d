// Reading a level file and the sheets' sizes for the level check, and printing what it finds.
#include "app/level_check_command.h"

#include "ai/level_file_check.h"
#include "files/file_read.h"
#include "files/picture_header.h"
#include "map/tilemap.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace {

// A sheet's 20 x 20 tiles, from its picture header; nothing when it cannot be read.
std::optional<int> sheetTiles(const char* path) {
    const std::optional<std::string> start = readFileStart(path, 64);
    if (!start)
        return std::nullopt;
    const PictureHeader header =
        readPictureHeader(reinterpret_cast<const uint8_t*>(start->data()), start->size());
    if (header.format == PictureFormat::unknown)
        return std::nullopt;
    return static_cast<int>((header.width / cellSize) * (header.height / cellSize));
}

std::string place(int cell) {
    return cell < 0 ? "- -" : std::to_string(cell % mapColumns) + " " + std::to_string(cell / mapColumns);
}

} // namespace

int runLevelCheck(const char* path, std::FILE* out) {
    const WholeFile file = readWholeFile(path, mapFileBytes);
    if (!file.bytes) {
        std::fprintf(stderr, "Zarbo: %s is not a level file: %s (a level file holds %d bytes)\n", path,
                     file.fault, mapFileBytes);
        return 1;
    }
    if (file.bytes->size() != mapFileBytes) {
        std::fprintf(stderr, "Zarbo: %s is not a level file: it holds %zu bytes, and a level file %d\n", path,
                     file.bytes->size(), mapFileBytes);
        return 1;
    }
    const std::optional<int> walls = sheetTiles("gfx/walls.png");
    const std::optional<int> items = sheetTiles("gfx/items.png");
    if (!walls || !items) {
        std::fprintf(stderr, "Zarbo: the tile sheets gfx/walls.png and gfx/items.png cannot be read here\n");
        return 1;
    }
    TileMap layers{};
    mapBytesInto(*file.bytes, layers);
    const LevelCheck check = checkLevelLayers(layers, {*walls, *items});
    std::string text = "zarbo-level-check 1\n";
    for (const bool errors : {true, false})
        for (const LevelFinding& finding : check.findings)
            if (finding.error == errors)
                text += (errors ? "error " : "warning ") + place(finding.cell) + " " + finding.text + "\n";
    for (int cell = 0; cell < mapCells; ++cell)
        if (check.reachable[cell])
            text += "reach " + place(cell) + "\n";
    text += "end\n";
    // Output that cannot be written (a full disk, a closed pipe) is a failure, said as one.
    if (std::fputs(text.c_str(), out) < 0 || std::fflush(out) != 0) {
        std::fprintf(stderr, "Zarbo: the level check could not be written: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
