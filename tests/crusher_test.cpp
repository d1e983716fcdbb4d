// Crushers: made from their markers, the run down and up its column, the shaft, the turns and the kill.
#include "entities/crusher.h"

#include "entities/entity.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "players/player.h"
#include "sound_capture.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Column 10 runs from a ceiling wall in row 5 down to the floor in row 12; the marker sits right under
// the ceiling. Column 20 has no wall above its marker in row 0.
const std::vector<std::string> shaft = rowsFrom(0, {
                                                       "                    v",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "          #",
                                                       "          v",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "",
                                                       "################################",
                                                   });
constexpr int column = 10;
constexpr int topY = 140;    // 20 * 5 + 40: turns down again here, half inside the ceiling row
constexpr int bottomY = 250; // 20 * 12 + 10: standing on the floor row

class CrusherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        loadTextLevel(shaft);
        frameCounter = 0;
        crusher = crusherAt(210);
        ASSERT_NE(crusher, nullptr);
    }
    void TearDown() override {
        frameCounter = 0;
        clearWorld();
    }
    static Crusher* crusherAt(int x) {
        for (Crusher* crusher : entitiesOf<Crusher>())
            if (crusher->x == x)
                return crusher;
        return nullptr;
    }
    // Updates in frames that move it until `done` holds, at most `limit` times; false if it never did.
    template <typename Done> bool runUntil(Done done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            updateAll();
        }
        return done();
    }
    Crusher* crusher = nullptr;
    SoundCapture sound;
};

TEST_F(CrusherTest, ItStartsHiddenInTheCeilingWallGoingDown) {
    EXPECT_EQ(crusher->x, 210);
    EXPECT_EQ(crusher->y, 130);
    EXPECT_EQ(crusher->direction, 1);
    EXPECT_EQ(crusher->frame, 32);
    EXPECT_EQ(crusher->age, 0);
    EXPECT_EQ(itemAt(column, 6), 0);
    EXPECT_EQ(tileMap.regrowTimer[6 * mapColumns + column], 0);
    const Crusher* open = crusherAt(410);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->y, 10) << "a marker in row 0 puts it in the status strip";
}

TEST_F(CrusherTest, ItMovesOnlyInFramesDivisibleByThree) {
    std::vector<int> moved;
    for (int frame = 0; frame <= 7; ++frame) {
        frameCounter = frame;
        const int before = crusher->y;
        updateAll();
        if (crusher->y != before)
            moved.push_back(frame);
    }
    EXPECT_EQ(moved, (std::vector<int>{0, 3, 6}));
}

TEST_F(CrusherTest, GoingDownItFillsTheCellsAboveItWithSolidShaft) {
    ASSERT_TRUE(runUntil([&] { return crusher->y == 150; }));
    EXPECT_EQ(itemAt(column, 6), 0);
    updateAll();
    EXPECT_EQ(itemAt(column, 6), itemCrusherShaft) << "the pixel above the figure, y - 11, has entered row 6";
    EXPECT_FALSE(isPassable(200, 140));
    EXPECT_EQ(itemAt(column, 7), 0);
    ASSERT_TRUE(runUntil([&] { return crusher->y == bottomY; }));
    for (int row = 6; row <= 10; ++row)
        EXPECT_EQ(itemAt(column, row), itemCrusherShaft) << "row " << row;
    EXPECT_EQ(itemAt(column, 11), 0) << "the row of the figure itself";
    EXPECT_EQ(tileMap.wall[5 * mapColumns + column], 1);
    EXPECT_EQ(itemAt(column, 5), 0) << "no shaft is written into a wall";
}

TEST_F(CrusherTest, AtTheFloorItTurnsWithItsSoundAndRisesInTheSameUpdate) {
    ASSERT_TRUE(runUntil([&] { return crusher->y == bottomY; }));
    ASSERT_EQ(crusher->direction, 1);
    tileMap.item[11 * mapColumns + column] = itemCrusherShaft;
    sound.silence();
    updateAll();
    EXPECT_EQ(crusher->direction, 0);
    EXPECT_EQ(crusher->y, bottomY - 1);
    EXPECT_EQ(sound.slotOn(4), 12) << "the thud";
    EXPECT_EQ(itemAt(column, 11), 0) << "the cell of its bottom pixel row is cleared";
    EXPECT_EQ(itemAt(column, 10), itemCrusherShaft);
    // Rising, it clears each cell as its bottom pixel row enters it.
    ASSERT_TRUE(runUntil([&] { return crusher->y == 231; }));
    EXPECT_EQ(itemAt(column, 10), itemCrusherShaft);
    updateAll();
    EXPECT_EQ(itemAt(column, 10), 0);
}

TEST_F(CrusherTest, UnderTheCeilingItTurnsSilentlyAndThenRunsBetweenItsTwoTurns) {
    ASSERT_TRUE(runUntil([&] { return crusher->direction == 0; }));
    ASSERT_TRUE(runUntil([&] { return crusher->y == topY; }));
    sound.silence();
    EXPECT_EQ(crusher->direction, 0);
    updateAll();
    EXPECT_EQ(crusher->direction, 1);
    EXPECT_EQ(crusher->y, topY) << "turning down, it waits for the next movement frame";
    EXPECT_EQ(sound.slotOn(4), -1);
    for (int row = 6; row <= 11; ++row)
        EXPECT_EQ(itemAt(column, row), 0) << "row " << row;
    int highest = crusher->y, lowest = crusher->y;
    for (int i = 0; i < 600; ++i) {
        updateAll();
        highest = std::min(highest, crusher->y);
        lowest = std::max(lowest, crusher->y);
    }
    EXPECT_EQ(highest, topY);
    EXPECT_EQ(lowest, bottomY);
}

TEST_F(CrusherTest, ItKillsInTheLast14PixelsOfItsDescentAndNobodyScores) {
    struct Case {
        int crusherY;
        double dx;
        bool killed;
    };
    const Case cases[] = {{235, 0, false},  {236, 0, true},    {249, 0, true},   {250, 0, false},
                          {240, 9.9, true}, {240, -9.9, true}, {240, 10, false}, {240, -10, false}};
    frameCounter = 1; // a frame in which it does not move
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(shaft);
        Crusher* block = crusherAt(210);
        block->y = c.crusherY;
        Player& other = addPlayer(500, bottomY);
        Player& player = addPlayer(210 + c.dx, bottomY);
        updateAll();
        EXPECT_EQ(player.respawnTimer, c.killed ? 100 : 0) << c.crusherY << ", " << c.dx;
        EXPECT_EQ(player.score + other.score, 0);
    }
    clearWorld();
    loadTextLevel(shaft);
    crusherAt(210)->y = 240;
    Player& waiting = addPlayer(210, bottomY);
    waiting.respawnTimer = 20;
    updateAll();
    EXPECT_EQ(waiting.respawnTimer, 20) << "a waiting player is not crushed";
}

TEST_F(CrusherTest, AMarkerInTheTopRowRunsUpToY1AndFillsRow0FromY12) {
    // Column 20 is open above its marker in row 0. The row a pixel lies in is cut toward zero, so the
    // pixel rows 1 to 19 of the status strip count as row 0: going down, the shaft reaches row 0 as
    // soon as the pixel above the figure (y - 11) is 1 or more; going up, row 0 is cleared once the
    // figure's bottom row (y + 9) enters it, and the crusher turns where the pixel above its centre
    // (y - 1) would lie above the grid.
    const int open = 20;
    Crusher* block = crusherAt(410);
    TileMap before;
    std::memcpy(&before, &tileMap, sizeof tileMap);
    int highest = block->y, lowest = block->y;
    std::vector<int> turnsAtTop;
    for (int i = 0; i < 1000; ++i) {
        const int direction = block->direction;
        updateAll();
        highest = std::min(highest, block->y);
        lowest = std::max(lowest, block->y);
        if (direction == 0 && block->direction == 1)
            turnsAtTop.push_back(block->y);
        const int shaftFrom = block->direction == 1 ? 12 : 31;
        ASSERT_EQ(itemAt(open, 0), block->y >= shaftFrom ? itemCrusherShaft : 0)
            << "update " << i << ", y " << block->y << (block->direction == 1 ? " going down" : " going up");
    }
    EXPECT_EQ(lowest, bottomY);
    EXPECT_EQ(highest, 1);
    EXPECT_EQ(turnsAtTop, (std::vector<int>{1, 1}));
    // Nothing outside the grid was read as a wall or written: the layers beyond the two crushers'
    // columns are as they were.
    EXPECT_EQ(std::memcmp(before.wall, tileMap.wall, sizeof before.wall), 0);
    EXPECT_EQ(std::memcmp(before.attribute, tileMap.attribute, sizeof before.attribute), 0);
    EXPECT_EQ(std::memcmp(before.regrowTimer, tileMap.regrowTimer, sizeof before.regrowTimer), 0);
    for (int cell = 0; cell < mapCells; ++cell) {
        if (cell % mapColumns != open && cell % mapColumns != column) {
            EXPECT_EQ(before.item[cell], tileMap.item[cell]) << "cell " << cell;
        }
    }
}

} // namespace
