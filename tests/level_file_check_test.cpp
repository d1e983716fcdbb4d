// The level check of a level's layers, as ./Zarbo --check-level prints it for the level editor: the
// level rules cell by cell, and the reach check over the move map built for the layers.
#include "ai/level_file_check.h"
#include "map/tilemap.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The layers a level file of these rows holds.
TileMap layersOf(const std::vector<std::string>& rows) {
    TileMap layers{};
    EXPECT_TRUE(mapBytesInto(textLevelFile(rows), layers));
    return layers;
}

constexpr SheetTiles shippedSheets{16, 40};

// A finding as (column, row, error, text); the whole level's at (-1, -1).
using Named = std::tuple<int, int, bool, std::string>;

std::vector<Named> named(const std::vector<LevelFinding>& findings) {
    std::vector<Named> all;
    for (const LevelFinding& finding : findings)
        all.emplace_back(finding.cell < 0 ? -1 : finding.cell % mapColumns,
                         finding.cell < 0 ? -1 : finding.cell / mapColumns, finding.error, finding.text);
    return all;
}

std::set<std::pair<int, int>> reached(const LevelCheck& check) {
    std::set<std::pair<int, int>> cells;
    for (int cell = 0; cell < mapCells; ++cell)
        if (check.reachable[cell])
            cells.emplace(cell % mapColumns, cell / mapColumns);
    return cells;
}

class LevelFileCheckTest : public ::testing::Test {
  protected:
    void SetUp() override { clearWorld(); }
    void TearDown() override { clearWorld(); }
};

// A floor from column 3 to 27 (row 21) with spawn points at columns 5 and 24 on it, and a shelf (row 14,
// columns 10 to 15) holding a gun at column 13, seven rows over the floor's standing row: higher than a
// jump rises. `ladder`: with a ladder at column 9 from the floor's standing row to the shelf's.
std::vector<std::string> shelfLevel(bool ladder) {
    std::vector<std::string> rows = rowsFrom(13, {"             u", "          ######"});
    for (int row = 15; row <= 20; ++row)
        rows.push_back("");
    rows[20] = "     s                  s";
    rows.push_back("   #########################");
    for (int row = 13; ladder && row <= 20; ++row) {
        rows[row].resize(std::max<size_t>(rows[row].size(), 10), ' ');
        rows[row][9] = 'H';
    }
    return rows;
}

TEST_F(LevelFileCheckTest, NamesExactlyTheCellsThePhysicsLeavesOutOfReach) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<Named> findings;
    };
    const std::string err = "no fighter can reach this item";
    const Case cases[] = {
        {"an item on a shelf seven rows up", shelfLevel(false), {{13, 13, true, err}}},
        {"the same with one ladder up to the shelf's side", shelfLevel(true), {}},
        {"a spawn point walled in on all four sides",
         rowsFrom(15, {"                  #", "                 #s#", "                  #", "", "",
                       "   s      s", "   #########################"}),
         {{18, 16, true, "a fighter can never leave this spawn point"}}},
        {"a spawn point on a ledge too high to drop from",
         rowsFrom(7, {"                      s", "                      #", "", "", "", "", "", "", "", "",
                      "", "", "", "      s        s", "   #########################"}),
         {{22, 7, true, "this spawn point can only be left to die"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelCheck check = checkLevelLayers(layersOf(c.rows), shippedSheets);
        EXPECT_EQ(named(check.findings), c.findings);
    }
}

// In a closed room one row high a fighter goes everywhere and nowhere else, whatever it presses.
TEST_F(LevelFileCheckTest, ReachIsEveryCellOfAClosedRoomAndNoOther) {
    const LevelCheck check = checkLevelLayers(
        layersOf(rowsFrom(9, {"      #########", "      #.s...s.#", "      #########"})), shippedSheets);
    EXPECT_EQ(named(check.findings), std::vector<Named>{});
    std::set<std::pair<int, int>> room;
    for (int column = 7; column <= 13; ++column)
        room.emplace(column, 10);
    EXPECT_EQ(reached(check), room);
}

// The ladder opens the shelf: its standing cells are reached with it, and none without.
TEST_F(LevelFileCheckTest, OneLadderAddsTheShelfToWhatIsReached) {
    const std::set<std::pair<int, int>> without =
        reached(checkLevelLayers(layersOf(shelfLevel(false)), shippedSheets));
    const std::set<std::pair<int, int>> with =
        reached(checkLevelLayers(layersOf(shelfLevel(true)), shippedSheets));
    for (int column = 10; column <= 15; ++column) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(without.count({column, 13}));
        EXPECT_TRUE(with.count({column, 13}));
    }
}

// A walled box with a floor, two spawn points on it and a beam under the ceiling; no rule finds
// anything in it.
std::vector<std::string> ruleFixture() {
    std::vector<std::string> rows = {"################################", "#..............................#",
                                     "#..............................#", "#....####......................#"};
    for (int row = 4; row <= 20; ++row)
        rows.push_back("#..............................#");
    rows.push_back("#..s........................s..#");
    rows.push_back("#..............................#");
    rows.push_back("################################");
    return rows;
}

TEST_F(LevelFileCheckTest, LevelRulesNameEachCellThatBreaksOne) {
    struct Change {
        int column, row, wall, item, attribute;
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;
        std::vector<Named> findings;
    };
    const std::string tooFewFree = "this crusher needs two or more free rows and then a wall below it";
    const std::string fallingSpawn =
        "a fighter falls from this spawn point: there is no floor in the two rows below it";
    const Case cases[] = {
        {"every rule kept, at its bounds",
         {{5, 4, 0, 33, 0},
          {10, 22, 0, 9, 0},
          {12, 22, 0, 25, 9},
          {13, 22, 0, 0, 16},
          {14, 22, 0, 11, 3},
          {15, 22, 0, 23, 4},
          {16, 22, 0, 17, 8},
          {20, 10, 0, 5, 0},
          {9, 9, 16, 40, 0},
          {11, 11, 0, 38, 8},
          // A crusher with exactly two free rows, its own among them.
          {25, 1, 0, 33, 0},
          {25, 3, 1, 0, 0},
          // Spawn points over floor two rows down, over a ladder two rows down, and inside a ladder cell
          // with nothing under it.
          {20, 8, 0, 0, 2},
          {21, 12, 0, 5, 2}},
         {}},
        {"one spawn point",
         {{3, 21, 0, 0, 0}},
         {{-1, -1, true, "the level needs at least 2 spawn points and has 1"}}},
        {"wall code beyond the sheet",
         {{8, 8, 17, 0, 0}},
         {{8, 8, true, "wall code 17 has no tile in the wall sheet"}}},
        {"item code beyond the sheet",
         {{8, 8, 0, 41, 0}},
         {{8, 8, true, "item code 41 has no tile in the item sheet"}}},
        {"unknown attributes",
         {{8, 8, 0, 0, 5}, {9, 8, 0, 0, 1}, {10, 8, 0, 0, 17}},
         {{8, 8, false, "the game does nothing with attribute 5"},
          {9, 8, false, "the game does nothing with attribute 1"},
          {10, 8, false, "the game does nothing with attribute 17"}}},
        {"animated cells without their run of tiles",
         {{8, 8, 0, 39, 8}, {8, 9, 0, 0, 3}},
         {{8, 8, true, "this animated cell needs an item with two more tiles after it in the item sheet"},
          {8, 9, true, "this animated cell needs an item with two more tiles after it in the item sheet"}}},
        {"a spawn point in a wall", {{0, 5, 1, 0, 2}}, {{0, 5, true, "this spawn point is inside a wall"}}},
        {"a spawn point three rows above the floor", {{8, 20, 0, 0, 2}}, {{8, 20, false, fallingSpawn}}},
        {"a spawn point over a hole to the bottom",
         {{8, 22, 0, 0, 2}, {8, 23, 0, 0, 0}},
         {{8, 22, false, fallingSpawn}}},
        {"item sources holding another item or in a wall",
         {{8, 21, 0, 26, 9}, {0, 8, 1, 0, 12}},
         {{0, 8, true, "item source 12 needs a cell without a wall holding nothing or item 28"},
          {8, 21, true, "item source 9 needs a cell without a wall holding nothing or item 25"}}},
        {"a floating jump pad", {{8, 10, 0, 9, 0}}, {{8, 10, true, "this jump pad has no wall under it"}}},
        {"crushers without a ceiling, also on the top row",
         {{12, 4, 0, 33, 0}, {10, 0, 0, 33, 0}},
         {{10, 0, true, "this crusher has no wall right above it"},
          {12, 4, true, "this crusher has no wall right above it"}}},
        {"a crusher with a wall right under it",
         {{5, 4, 0, 33, 0}, {5, 5, 1, 0, 0}},
         {{5, 4, true, tooFewFree}}},
        {"a crusher over a hole to the bottom",
         {{5, 4, 0, 33, 0}, {5, 23, 0, 0, 0}},
         {{5, 4, true, tooFewFree}}},
        {"a crusher over two ladders",
         {{5, 4, 0, 33, 0}, {5, 12, 0, 5, 0}, {5, 15, 0, 5, 0}},
         {{5, 4, true, "this crusher would wipe out the item in row 12"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TileMap layers = layersOf(ruleFixture());
        for (const Change& change : c.changes) {
            const int cell = change.row * mapColumns + change.column;
            layers.wall[cell] = static_cast<uint16_t>(change.wall);
            layers.item[cell] = static_cast<uint16_t>(change.item);
            layers.attribute[cell] = static_cast<uint16_t>(change.attribute);
        }
        EXPECT_EQ(named(levelRuleFindings(layers, shippedSheets)), c.findings);
    }
}

} // namespace
