// Creating players, spawn points, the respawn countdown and the game's random generator.
#include "players/player.h"

#include "files/settings.h"
#include "map/level_start.h"
#include "players/damage.h"
#include "players/movement.h"
#include "random/random.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks where players appear and how they come back after a death, on small levels written as
// text. A test loads its level first, since that sets the spawn points, then creates players and
// calls updatePlayer once for each frame. Players, level, settings and the random generator are
// shared globals, so the fixture clears the world around each test, and a test that depends on
// random values seeds the generator itself. The generator's own test needs no world and does
// without the fixture.
class SpawnTest : public ::testing::Test {
  protected:
    void SetUp() override { clearWorld(); }
    void TearDown() override { clearWorld(); }

    // A level whose only spawn points are the cells 40, 100 and 700, with a floor under each.
    static void threeSpawnPoints() {
        // A cell's number is row * 32 + column: row 1, column 8 is 40; row 3, column 4 is 100; row
        // 21, column 28 is 700.
        std::vector<std::string> rows(24);
        rows[1] = "        s";
        rows[2] = "#########";
        rows[3] = "    s";
        rows[4] = "#####";
        rows[21] = "                            s";
        rows[22] = "################################";
        loadTextLevel(rows);
    }
};

TEST(RandomTest, ASeedFixesTheSequenceOfValuesUpTo32767) {
    seedRandom(1234);
    std::vector<int32_t> first;
    int32_t highest = 0;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(nextRandom());
        ASSERT_GE(first.back(), 0);
        highest = std::max(highest, first.back());
    }
    EXPECT_LE(highest, randomMax);
    // With 32768 possible values, 1000 draws that all stayed at or below 32000 would point to a
    // generator with a narrower range.
    EXPECT_GT(highest, 32000) << "the whole range is used";
    seedRandom(1234);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(nextRandom(), first[i]) << "value " << i;
    seedRandom(1235);
    EXPECT_NE(nextRandom(), first[0]);
    // The portable sequence of the C standard's example.
    seedRandom(1);
    // From seed 1 the standard's example steps its state to 1103515245 + 12345 = 1103527590, and
    // dividing by 65536 gives 16838.
    EXPECT_EQ(nextRandom(), 16838);
    EXPECT_EQ(nextRandom(), 5758);
    EXPECT_EQ(nextRandom(), 10113);
}

TEST_F(SpawnTest, SpawnPointsAreCountedRowByRow) {
    threeSpawnPoints();
    ASSERT_EQ(spawnPointCount, 3);
    // Starts away from all three spawn points, so each expected position below can only come from
    // placeAtSpawn.
    Player& player = addPlayer(1.5, 2.5);
    struct Case {
        int n;
        double x, y;
    };
    // Cells are 20 pixels wide and a player's position is its centre: column 8 gives x = 8 * 20 +
    // 10 = 170, and row 1 gives y = 1 * 20 + 30 = 50.
    for (const Case& c : {Case{0, 170, 50}, Case{1, 90, 90}, Case{2, 570, 450}}) {
        placeAtSpawn(player, c.n);
        EXPECT_EQ(player.x, c.x) << "spawn point " << c.n;
        EXPECT_EQ(player.y, c.y) << "spawn point " << c.n;
    }
    // The first number past the end, as three points are numbered 0 to 2.
    placeAtSpawn(player, 3);
    EXPECT_EQ(player.x, 570) << "a spawn point that does not exist leaves the player where it is";
    EXPECT_EQ(player.y, 450);
}

TEST_F(SpawnTest, ANewPlayerIsFilledInAndStandsOnASpawnPointChosenByTheGenerator) {
    threeSpawnPoints();
    settings.image1 = 3;
    settings.image2 = 1;
    // Draws the two values in advance and then seeds again, so the constructors meet the same
    // sequence. This expects each new player to take one value for its spawn point; another draw
    // in between would shift the second player's.
    seedRandom(77);
    const int first = nextRandom() % 3;
    const int second = nextRandom() % 3;
    seedRandom(77);
    Player* one = new Player;
    Player* two = new Player;
    ASSERT_EQ(playerCount, 2);
    EXPECT_EQ(players[0], one);
    EXPECT_EQ(players[1], two);
    EXPECT_EQ(one->index, 0);
    EXPECT_EQ(two->index, 1);
    // The settings count pictures from 1 and the player from 0, so image 3 becomes picture 2.
    EXPECT_EQ(one->picture, 2);
    EXPECT_EQ(two->picture, 0);
    EXPECT_EQ(one->health, 100);
    EXPECT_EQ(one->weapon, weaponNone);
    EXPECT_EQ(one->ammo, 20);
    EXPECT_EQ(one->respawnTimer, 0);
    EXPECT_EQ(one->score, 0);
    EXPECT_EQ(one->facing, 0);
    EXPECT_EQ(one->gear, gearNone);
    EXPECT_EQ(one->vx, 0);
    EXPECT_EQ(one->vy, 0);
    EXPECT_EQ(one->pushVx, 0);
    // In the order of the spawn point numbers. The three x values differ, so x alone tells which
    // point was chosen.
    const double xs[] = {170, 90, 570};
    EXPECT_EQ(one->x, xs[first]);
    EXPECT_EQ(two->x, xs[second]);
}

TEST_F(SpawnTest, WithoutSpawnPointsEveryPlayerStartsAndRespawnsInTheMiddle) {
    loadTextLevel({"#", "", "##"});
    ASSERT_EQ(spawnPointCount, 0);
    Player* one = new Player;
    Player* two = new Player;
    for (const Player* player : {one, two}) {
        EXPECT_EQ(player->x, 320);
        EXPECT_EQ(player->y, 240);
    }
    // Moved off the middle so that the return shows. No update runs after killPlayer, so the call
    // itself must place the player.
    one->x = 33.3;
    killPlayer(*one);
    EXPECT_EQ(one->x, 320);
    EXPECT_EQ(one->y, 240);
}

TEST_F(SpawnTest, TheCountdownRefillsHealthAndThePlayerMovesAgainInThe101stUpdate) {
    std::vector<std::string> rows(24);
    rows[20] = "          s";
    rows[21] = "################################";
    loadTextLevel(rows);
    // Stands on the level's only spawn point, so the death puts it back on the same spot and any
    // later change of position is movement.
    Player& player = addPlayer(cellX(10), cellY(20));
    killPlayer(player);
    ASSERT_EQ(player.respawnTimer, 100);
    player.vy = 6; // falling when it died
    updatePlayer(player, false, true, true, true);
    EXPECT_EQ(player.health, 1);
    EXPECT_EQ(player.respawnTimer, 99);
    for (int frame = 2; frame <= 100; ++frame) {
        updatePlayer(player, false, true, true, true);
        // Health follows the countdown: after update n it is n and the timer is 100 - n, until
        // update 100 leaves full health and a timer of 0.
        ASSERT_EQ(player.health, frame);
    }
    EXPECT_EQ(player.respawnTimer, 0);
    EXPECT_EQ(player.x, cellX(10)) << "no movement while waiting";
    EXPECT_EQ(player.y, cellY(20));
    EXPECT_EQ(player.fireCooldown, 0) << "no firing while waiting";
    // The wait leaves the speed alone, so the next update still starts with the old fall.
    EXPECT_EQ(player.vy, 6);
    updatePlayer(player, false, true, false, false);
    EXPECT_GT(player.vx, 0) << "plays again in the 101st update";
    EXPECT_EQ(player.vy, 0) << "the old fall ends on the ground under the spawn point";
    EXPECT_EQ(player.y, cellY(20));
    EXPECT_EQ(player.x, cellX(10)) << "a landing frame does not move sideways";
    // The landing update only built up sideways speed; this one is the first to change x.
    updatePlayer(player, false, true, false, false);
    EXPECT_GT(player.x, cellX(10));
}

TEST_F(SpawnTest, ASingleCountdownStepRevivesAtFullHealthWithoutMoving) {
    loadTextLevel({});
    Player& player = addPlayer(55.5, 66.5); // in mid-air
    player.respawnTimer = 1;
    // Below zero, so adding one point would give -39; the last step has to set full health
    // outright.
    player.health = -40;
    updatePlayer(player, true, false, true, false);
    EXPECT_EQ(player.respawnTimer, 0);
    EXPECT_EQ(player.health, 100);
    EXPECT_EQ(player.x, 55.5);
    EXPECT_EQ(player.y, 66.5);
    EXPECT_EQ(player.facing, 0);
}

} // namespace
