// The level rules, cell by cell.
#include "ai/level_rules.h"

#include <string>
#include <utility>

namespace {

class Rules {
  public:
    Rules(const TileMap& layers, SheetTiles sheets, std::vector<LevelFinding>& found)
        : layers_(layers), sheets_(sheets), found_(found) {}

    void check(int column, int row) {
        const int cell = row * mapColumns + column;
        const int wallCode = layers_.wall[cell];
        const int item = layers_.item[cell];
        const int attribute = layers_.attribute[cell];
        if (wallCode > sheets_.walls)
            error(cell, "wall code " + std::to_string(wallCode) + " has no tile in the wall sheet");
        if (item > sheets_.items)
            error(cell, "item code " + std::to_string(item) + " has no tile in the item sheet");
        if (!known(attribute))
            warning(cell, "the game does nothing with attribute " + std::to_string(attribute));
        // An animated cell shows its item's tile and the two after it in turn.
        if ((attribute == attrHazard || attribute == attrAnimated) &&
            !(item > 0 && item <= sheets_.items - 2))
            error(cell, "this animated cell needs an item with two more tiles after it in the item sheet");
        if (attribute == attrSpawnPoint)
            checkSpawnPoint(column, row);
        // Source 9 grows item 25, ..., source 16 item 32.
        const int grown = attribute - attrFirstSource + itemBlow;
        if (attribute >= attrFirstSource && attribute <= attrLastSource &&
            (wallCode != 0 || (item != 0 && item != grown)))
            error(cell, "item source " + std::to_string(attribute) +
                            " needs a cell without a wall holding nothing or item " + std::to_string(grown));
        if (item == itemJumpPadMarker && !wall(column, row + 1))
            error(cell, "this jump pad has no wall under it");
        if (item == itemCrusherMarker)
            checkCrusher(column, row);
    }

    void checkSpawnCount() {
        if (spawnPoints_ < 2)
            found_.push_back(
                {-1, true,
                 "the level needs at least 2 spawn points and has " + std::to_string(spawnPoints_)});
    }

  private:
    static bool known(int attribute) {
        return attribute == 0 || attribute == attrSpawnPoint || attribute == attrHazard ||
               attribute == attrDeadly || attribute == attrAnimated ||
               (attribute >= attrFirstSource && attribute <= attrLastSource);
    }

    // Below the map counts as neither.
    bool wall(int column, int row) const {
        return row < mapRows && layers_.wall[row * mapColumns + column] != 0;
    }
    bool ladder(int column, int row) const {
        return row < mapRows && layers_.item[row * mapColumns + column] == itemLadder;
    }
    // A fighter stops on a wall, and a falling one in a ladder cell. A crusher's cells do not count: its
    // marker is cleared at the level start and its shaft comes and goes.
    bool floor(int column, int row) const { return wall(column, row) || ladder(column, row); }

    void checkSpawnPoint(int column, int row) {
        const int cell = row * mapColumns + column;
        ++spawnPoints_;
        if (layers_.wall[cell] != 0)
            error(cell, "this spawn point is inside a wall");
        else if (!ladder(column, row) && !floor(column, row + 1) && !floor(column, row + 2))
            warning(cell,
                    "a fighter falls from this spawn point: there is no floor in the two rows below it");
    }

    // A crusher starts hidden in the wall above and runs down to the first wall below, its shaft
    // overwriting and then clearing the items in its way.
    void checkCrusher(int column, int row) {
        const int cell = row * mapColumns + column;
        int below = row;
        while (below < mapRows && !wall(column, below))
            ++below;
        if (row == 0 || !wall(column, row - 1)) {
            error(cell, "this crusher has no wall right above it");
        } else if (below == mapRows || below < row + 2) {
            error(cell, "this crusher needs two or more free rows and then a wall below it");
        } else {
            for (int crossed = row + 1; crossed < below; ++crossed)
                if (layers_.item[crossed * mapColumns + column] != 0) {
                    error(cell, "this crusher would wipe out the item in row " + std::to_string(crossed));
                    break;
                }
        }
    }

    void error(int cell, std::string text) { found_.push_back({cell, true, std::move(text)}); }
    void warning(int cell, std::string text) { found_.push_back({cell, false, std::move(text)}); }

    const TileMap& layers_;
    SheetTiles sheets_;
    std::vector<LevelFinding>& found_;
    int spawnPoints_ = 0;
};

} // namespace

std::vector<LevelFinding> levelRuleFindings(const TileMap& layers, SheetTiles sheets) {
    std::vector<LevelFinding> found;
    Rules rules(layers, sheets, found);
    for (int row = 0; row < mapRows; ++row)
        for (int column = 0; column < mapColumns; ++column)
            rules.check(column, row);
    rules.checkSpawnCount();
    return found;
}
