// Body pieces: truncated speeds, bouncing off walls, coming to rest in the floor, and the debris rule.
#include "entities/gib.h"

#include "entities/entity.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests put pieces into a small level with a floor and a wall, drive them with updateAll, and
// read back position, speed and age. They also watch the global gibCount, which has to agree with
// what is in the world's entity list. The fixture empties the world before and after each test,
// because both the list and the count are shared state. Pieces made with new are held by the
// world, so a test's pointer is good only while its piece is still there.
const std::vector<std::string> room = floorAndWall();

int listLength() {
    return static_cast<int>(worldEntities().size());
}

class GibTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        loadTextLevel(room);
    }
    void TearDown() override { clearWorld(); }
};

TEST_F(GibTest, SpeedsAreCutToWholePixelsAndEveryPieceIsCounted) {
    // The cut is toward zero: -2.9 becomes -2, where rounding down would give -3.
    spawnGib(101, 202, 1.7f, -2.9f, 13, 0, 1);
    ASSERT_NE(entityHead, nullptr);
    EXPECT_EQ(entityHead->vx, 1);
    EXPECT_EQ(entityHead->vy, -2);
    EXPECT_EQ(entityHead->x, 101);
    EXPECT_EQ(entityHead->y, 202);
    EXPECT_EQ(entityHead->frame, 13);
    EXPECT_EQ(entityHead->age, 0);
    EXPECT_EQ(entityHead->passable, 1);
    EXPECT_EQ(gibCount, 1);
}

TEST_F(GibTest, APieceMovesWithItsOldSpeedThenGainsGravity) {
    Gib* piece = new Gib(100, 100, -2, -3, 8);
    updateAll();
    EXPECT_EQ(piece->x, 98);
    EXPECT_EQ(piece->y, 97);
    EXPECT_FLOAT_EQ(piece->vy, -2.8f);
    updateAll();
    EXPECT_EQ(piece->y, 94) << "trunc(97 - 2.8)";
    EXPECT_EQ(piece->age, 2);
}

TEST_F(GibTest, APieceMovesBeforeItGainsGravityAndFallsAtMostSixPixelsAFrame) {
    // In open air. From rest a piece first moves in its sixth update, when its speed has reached 1;
    // thrown down at 5 it settles at 6 pixels a frame from its seventh update on.
    struct Case {
        int startVy;
        std::vector<int> ys;
        float lastVy;
    };
    // Gravity adds 0.2 an update, so 14 updates from rest end at 2.8. In the second row the sixth
    // move is still 5 pixels (125 to 130): the speed is just under 6 after five gains, and the
    // fraction is cut.
    const Case cases[] = {
        {0, {100, 100, 100, 100, 100, 101, 102, 103, 104, 105, 107, 109, 111, 113}, 2.8f},
        {5, {105, 110, 115, 120, 125, 130, 136, 142, 148, 154, 160, 166, 172, 178}, 6.0f},
    };
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel({});
        Gib* piece = new Gib(100, 100, 0, c.startVy, 8);
        std::vector<int> ys;
        for (size_t frame = 0; frame < c.ys.size(); ++frame) {
            updateAll();
            ys.push_back(piece->y);
        }
        EXPECT_EQ(ys, c.ys) << "thrown down at " << c.startVy;
        EXPECT_FLOAT_EQ(piece->vy, c.lastVy) << "thrown down at " << c.startVy;
    }
}

TEST_F(GibTest, APieceBouncesOffAWallAndFallsAgainFromRest) {
    // At x 398 moving right by 2, the next x 400 is inside the wall.
    Gib* piece = new Gib(398, 300, 2, -3, 8);
    updateAll();
    EXPECT_EQ(piece->x, 398);
    EXPECT_EQ(piece->y, 300);
    EXPECT_EQ(piece->vx, -2);
    // A blocked update leaves the place alone and adds no gravity, so the speed is exactly 0 here
    // and 0.2 only after the next update.
    EXPECT_EQ(piece->vy, 0);
    updateAll();
    EXPECT_EQ(piece->x, 396);
    EXPECT_EQ(piece->y, 300) << "falls from rest";
    EXPECT_FLOAT_EQ(piece->vy, 0.2f);
}

TEST_F(GibTest, AFallingPieceComesToRestSunkIntoTheFloor) {
    Gib* piece = new Gib(100, 300, 1, 0, 8);
    int lastY = piece->y;
    int still = 0;
    // Twenty still frames are asked for because a piece starting from rest also keeps its y for
    // its first five updates. The limit of 200 ends the loop if it never settles, and the
    // assertion then fails.
    for (int frame = 0; frame < 200 && still < 20; ++frame) {
        updateAll();
        still = piece->y == lastY ? still + 1 : 0;
        lastY = piece->y;
    }
    ASSERT_EQ(still, 20);
    EXPECT_GE(piece->y, 440) << "inside the floor row";
    EXPECT_LT(piece->y, 446);
    const int x = piece->x;
    const float vx = piece->vx;
    updateAll();
    EXPECT_EQ(piece->vx, -vx) << "its speed flips every frame";
    EXPECT_EQ(piece->x, x);
    updateAll();
    EXPECT_EQ(piece->vx, vx);
    EXPECT_EQ(piece->vy, 0);
}

TEST_F(GibTest, OldPiecesVanishOnlyWhileMoreThan200Lie) {
    // All ages are past 1500, from 1501 to 1705, so only the count decides. It falls as pieces go
    // within one update: five vanish and the other 200 stay.
    for (int i = 0; i < 205; ++i)
        (new Gib(100 + i, 445, 1, 0, 8))->age = 1501 + i;
    ASSERT_EQ(gibCount, 205);
    updateAll();
    EXPECT_EQ(gibCount, 200);
    EXPECT_EQ(listLength(), 200);
    updateAll();
    EXPECT_EQ(gibCount, 200) << "at exactly 200 nothing vanishes, however old";
    EXPECT_EQ(listLength(), 200);
}

TEST_F(GibTest, APieceAged1500StaysForOneMoreUpdate) {
    for (int i = 0; i < 201; ++i)
        new Gib(100, 445, 1, 0, 8);
    Gib* old = new Gib(100, 445, 1, 0, 8);
    old->age = 1500;
    ASSERT_EQ(gibCount, 202);
    // The age is tested before it grows: 1500 passes and becomes 1501, which fails in the next
    // update. The count of 202 is over 200 both times.
    updateAll();
    EXPECT_EQ(gibCount, 202);
    EXPECT_EQ(old->age, 1501);
    updateAll();
    EXPECT_EQ(gibCount, 201) << "only the old piece goes";
    EXPECT_EQ(listLength(), 201);
}

TEST_F(GibTest, ThePiecesThatLeaveTheWorldLeaveTheCount) {
    // Without a floor the first piece goes from 470 to 476, then to 482, past the bottom of the
    // 480-pixel screen.
    clearWorld();
    loadTextLevel({});
    new Gib(300, 470, 0, 6, 8);
    new Gib(200, 300, 0, 0, 8);
    updateAll();
    EXPECT_EQ(gibCount, 2);
    updateAll();
    EXPECT_EQ(listLength(), 1) << "the piece below the screen is gone";
    EXPECT_EQ(gibCount, 1);
    // A level start frees the rest and starts the count afresh.
    loadTextLevel(room);
    EXPECT_EQ(entityHead, nullptr);
    EXPECT_EQ(gibCount, 0);
}

} // namespace
