// Jump pads: made from their markers, the throw, the rest drawn pressed, and who is thrown.
#include "entities/jump_pad.h"

#include "entities/entity.h"
#include "map/tilemap.h"
#include "players/player.h"
#include "sound_capture.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A pad on the floor at column 10 of row 20; its centre is (210, 430).
const std::vector<std::string> floorWithPad = rowsFrom(20, {
                                                               "          ^",
                                                               "################################",
                                                           });
constexpr double padX = 210;
constexpr double padY = 430;

class JumpPadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        loadTextLevel(floorWithPad);
        pad = dynamic_cast<JumpPad*>(entityHead);
        ASSERT_NE(pad, nullptr);
    }
    void TearDown() override { clearWorld(); }
    JumpPad* pad = nullptr;
    SoundCapture sound;
};

TEST_F(JumpPadTest, TheLevelStartPutsAReadyPadOnTheCentreOfItsCell) {
    EXPECT_EQ(pad->x, 210);
    EXPECT_EQ(pad->y, 430);
    EXPECT_EQ(pad->frame, 8);
    EXPECT_EQ(pad->age, 0);
    EXPECT_EQ(pad->next, pad) << "the only entity";
    EXPECT_EQ(itemAt(10, 20), 0);
    // A marker in the bottom row lies below the screen's last pixel row.
    loadTextLevel(rowsFrom(23, {"^"}));
    ASSERT_NE(entityHead, nullptr);
    EXPECT_EQ(entityHead->x, 10);
    EXPECT_EQ(entityHead->y, 490);
}

TEST_F(JumpPadTest, APlayerOnThePadIsThrownUpAndThePadRests70Updates) {
    Player& player = addPlayer(padX, padY);
    player.vx = 1.5;
    player.fallDistance = 33;
    updateAll();
    EXPECT_EQ(player.vy, -10.0);
    EXPECT_EQ(player.fallDistance, 0);
    EXPECT_EQ(player.vx, 1.5) << "sideways speed is left alone";
    EXPECT_EQ(pad->age, 70);
    EXPECT_EQ(sound.slotOn(4), 5) << "the spring";
    // Resting, it lets a player stand on it; ready again, it throws in the 71st update after the throw.
    player.vy = 0;
    for (int update = 1; update <= 70; ++update) {
        updateAll();
        ASSERT_EQ(player.vy, 0) << "update " << update;
    }
    EXPECT_EQ(pad->age, 0);
    updateAll();
    EXPECT_EQ(player.vy, -10.0);
}

TEST_F(JumpPadTest, TheThrowReplacesWhateverVerticalSpeedThePlayerBrings) {
    // A fighter landing back on a ready pad still falls; rising through it, it still climbs.
    for (const double incoming : {6.0, 2.7, 0.0, -3.5, -12.0}) {
        clearWorld();
        loadTextLevel(floorWithPad);
        Player& player = addPlayer(padX, padY);
        player.vy = incoming;
        updateAll();
        EXPECT_EQ(player.vy, -10.0) << "coming in at " << incoming;
    }
}

TEST_F(JumpPadTest, ItReachesLessThan10PixelsFromItsCentreOnBothAxes) {
    struct Case {
        double dx, dy;
        bool thrown;
    };
    for (const Case c : {Case{9.9, 9.9, true}, Case{-9.9, -9.9, true}, Case{10, 0, false},
                         Case{-10, 0, false}, Case{0, 10, false}, Case{0, -10, false}}) {
        clearWorld();
        loadTextLevel(floorWithPad);
        Player& player = addPlayer(padX + c.dx, padY + c.dy);
        updateAll();
        EXPECT_EQ(player.vy, c.thrown ? -10.0 : 0.0) << c.dx << ", " << c.dy;
        EXPECT_EQ(entityHead->age, c.thrown ? 70 : 0) << c.dx << ", " << c.dy;
    }
}

TEST_F(JumpPadTest, TwoPlayersOnThePadGoUpTogetherAndAWaitingOneStays) {
    Player& first = addPlayer(padX - 3, padY);
    Player& waiting = addPlayer(padX, padY);
    Player& second = addPlayer(padX + 3, padY);
    waiting.respawnTimer = 60;
    updateAll();
    EXPECT_EQ(first.vy, -10.0);
    EXPECT_EQ(second.vy, -10.0);
    EXPECT_EQ(waiting.vy, 0);
}

} // namespace
