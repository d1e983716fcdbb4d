// Grenades: the throw, stopping at walls, the fuse, the blast's reach and who scores; explosive bodies.
#include "entities/grenade.h"

#include "entities/effect.h"
#include "entities/entity.h"
#include "entities/gib.h"
#include "platform/assets.h"
#include "players/damage.h"
#include "players/player.h"
#include "random/random.h"
#include "sound_capture.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A floor whose top is at y 440 (row 21) and a wall at column 20 (x 400 to 419) standing on it.
const std::vector<std::string> room = floorAndWall();

constexpr int floorTop = 440;

class GrenadeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        clearWorld();
        loadTextLevel(room);
        // Two sheets that can be told apart.
        images[fighterSheet] = SDL_CreateRGBSurface(SDL_SWSURFACE, 160, 120, 16, 0, 0, 0, 0);
        images[weaponSheet] = SDL_CreateRGBSurface(SDL_SWSURFACE, 160, 120, 16, 0, 0, 0, 0);
        images[blastSheet] = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 80, 16, 0, 0, 0, 0);
        sound.silence();
    }
    void TearDown() override {
        clearWorld();
        freeLoadedAssets();
    }
    // A grenade lying still on the floor at x, which it does not leave before it explodes.
    static Grenade* restingGrenade(int x, int owner, int age) {
        Grenade* grenade = new Grenade(x, floorTop - 1, 0, 0, 24, owner);
        grenade->age = age;
        return grenade;
    }
    SoundCapture sound;
};

TEST_F(GrenadeTest, AThrowLeavesAtThreeAPixelsAFrameEachWayAndFallsUnderGravity) {
    Grenade* grenade = new Grenade(200, 100, 1, 24, 1);
    EXPECT_EQ(grenade->vx, -3);
    EXPECT_EQ(grenade->vy, -3);
    EXPECT_EQ(grenade->sheet, images[weaponSheet]);
    EXPECT_EQ(grenade->frame, 24);
    EXPECT_EQ(grenade->owner, 1);
    EXPECT_EQ(grenade->passable, 1);
    updateAll();
    EXPECT_EQ(grenade->x, 197);
    EXPECT_EQ(grenade->y, 97);
    EXPECT_EQ(grenade->vy, -3.0f + 0.1f);
    EXPECT_EQ(grenade->vx, -3);
    EXPECT_EQ((new Grenade(200, 100, 0, 24, 0))->vx, 3) << "facing right";

    // Thrown straight up in open air, it never falls faster than 6.
    clearWorld();
    loadTextLevel(room);
    Grenade* upright = new Grenade(200, 100, 0, 24, 0);
    upright->vx = 0;
    for (int i = 0; i < 92; ++i)
        updateAll();
    EXPECT_EQ(upright->vy, 6);
    EXPECT_LT(upright->y, floorTop - 100) << "still in the air";
    EXPECT_EQ(upright->age, 92);
}

TEST_F(GrenadeTest, ItsArcCutsTheSumOfPositionAndSpeedToWholePixels) {
    // Rising, y + vy is cut toward zero as one sum: from 97 at -2.9 it goes to 94, not 95.
    Grenade* grenade = new Grenade(200, 100, 0, 24, 0);
    const struct {
        int update, x, y;
    } path[] = {{1, 203, 97}, {2, 206, 94}, {11, 233, 67}, {12, 236, 65}, {22, 266, 46}, {31, 293, 37}};
    int update = 0;
    int highest = grenade->y;
    for (const auto& at : path) {
        while (update < at.update) {
            updateAll();
            ++update;
            highest = std::min(highest, grenade->y);
        }
        EXPECT_EQ(grenade->x, at.x) << "update " << at.update;
        EXPECT_EQ(grenade->y, at.y) << "update " << at.update;
    }
    for (; update < 60; ++update) {
        updateAll();
        highest = std::min(highest, grenade->y);
    }
    EXPECT_EQ(highest, 37) << "the top of the arc";
}

TEST_F(GrenadeTest, AtAWallItStopsDeadThenSlidesDownItOntoTheFloor) {
    // Thrown right from x 398: the next point, x 401, lies in the wall.
    Grenade* grenade = new Grenade(398, 300, 0, 24, 0);
    updateAll();
    EXPECT_EQ(grenade->x, 398);
    EXPECT_EQ(grenade->y, 300);
    EXPECT_EQ(grenade->vx, 0);
    EXPECT_EQ(grenade->vy, 0);
    int lastY = grenade->y;
    for (int i = 0; i < 120; ++i) {
        updateAll();
        EXPECT_EQ(grenade->x, 398);
        EXPECT_GE(grenade->y, lastY) << "only ever down";
        lastY = grenade->y;
    }
    EXPECT_EQ(grenade->y, floorTop - 1) << "its centre on the last free row above the floor";
}

TEST_F(GrenadeTest, TheBlastHurtsPlayersInPlayWithin30PixelsOnBothAxes) {
    struct Case {
        double dx, dy;
        bool hurt;
    };
    const Case cases[] = {{29.9, 29.9, true}, {-29.9, -29.9, true}, {0, 0, true},   {30, 0, false},
                          {-30, 0, false},    {0, 30, false},       {0, -30, false}};
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(room);
        restingGrenade(200, 1, 150);
        Player& player = addPlayer(200 + c.dx, floorTop - 1 + c.dy);
        updateAll();
        EXPECT_EQ(player.health, c.hurt ? 25 : 100) << c.dx << ", " << c.dy;
    }
    clearWorld();
    loadTextLevel(room);
    restingGrenade(200, 1, 150);
    Player& waiting = addPlayer(200, floorTop - 1);
    waiting.respawnTimer = 5;
    waiting.health = 95;
    updateAll();
    EXPECT_EQ(waiting.health, 95) << "a player out of play is not hurt";
}

TEST_F(GrenadeTest, TheOwnerIsHurtButScoresOnlyForOthers) {
    Player& thrower = addPlayer(200, floorTop - 1);
    Player& other = addPlayer(210, floorTop - 1);
    thrower.health = 50;
    other.health = 50;
    restingGrenade(200, thrower.index, 150);
    updateAll();
    EXPECT_EQ(thrower.respawnTimer, 100) << "killed by its own grenade";
    EXPECT_EQ(other.respawnTimer, 100);
    EXPECT_EQ(thrower.score, 1) << "one point, for the other player only";
    EXPECT_EQ(other.score, 0);
}

TEST_F(GrenadeTest, ItExplodesInIts151stUpdateIntoTheBlast) {
    Grenade* grenade = restingGrenade(200, 0, 0);
    Player& player = addPlayer(205, floorTop - 1);
    for (int i = 0; i < 150; ++i)
        updateAll();
    ASSERT_EQ(entityHead, grenade);
    EXPECT_EQ(player.health, 100);
    EXPECT_EQ(sound.slotOn(2), -1);
    updateAll();
    EXPECT_EQ(player.health, 25);
    EXPECT_EQ(sound.slotOn(2), 2) << "the burst";
    // The grenade is gone; its blast stands 30 pixels up and left of it, drawn from the blast sheet.
    const std::vector<Entity*> left = worldEntities();
    ASSERT_EQ(left.size(), 1u);
    const auto* blast = dynamic_cast<Effect*>(left[0]);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->x, 170);
    EXPECT_EQ(blast->y, floorTop - 31);
    EXPECT_EQ(blast->sheet, images[blastSheet]);
    EXPECT_EQ(blast->frame, -1);
    EXPECT_EQ(blast->framesLeft, 6);
    EXPECT_EQ(blast->delay, 5);
}

TEST_F(GrenadeTest, AnExplosiveBodyScattersLiveGrenadesThatCountNoDebrisAndCreditItsOwner) {
    Player& bearer = addPlayer(200, floorTop - 10);
    Player& other = addPlayer(200, floorTop - 10);
    bearer.picture = 1;
    bearer.explosiveBody = 1;
    // Each piece flies as a plain one would from the same draws: three a piece (frame, vy, vx), two
    // for the head (vy, vx).
    seedRandom(7);
    std::vector<int32_t> draws;
    for (int i = 0; i < 62; ++i)
        draws.push_back(nextRandom());
    std::multiset<std::tuple<int, float, float>> expected; // frame, vx, vy
    for (int i = 0; i < 21; ++i) {
        const int at = i < 20 ? 3 * i : 59;
        const int frame = i < 20 ? 16 + 8 + draws[at] % 3 : 16 + 11;
        expected.insert({frame, static_cast<float>(draws[at + 2] % 20 / 5 - 2),
                         static_cast<float>(-(draws[at + 1] % 20 / 5))});
    }
    seedRandom(7);
    killPlayer(bearer);
    const std::vector<Entity*> pieces = worldEntities();
    ASSERT_EQ(pieces.size(), 21u);
    std::multiset<std::tuple<int, float, float>> thrown;
    for (Entity* piece : pieces) {
        const auto* grenade = dynamic_cast<Grenade*>(piece);
        ASSERT_NE(grenade, nullptr);
        EXPECT_EQ(grenade->sheet, images[fighterSheet]);
        EXPECT_EQ(grenade->owner, bearer.index);
        EXPECT_EQ(grenade->x, 200);
        EXPECT_EQ(grenade->y, floorTop - 10);
        thrown.insert({grenade->frame, grenade->vx, grenade->vy});
    }
    EXPECT_EQ(thrown, expected);
    EXPECT_EQ(gibCount, 0);
    // The bearer is not updated here, so it stays out of play: only the other player can be hurt.
    for (int i = 0; i < 150; ++i)
        updateAll();
    EXPECT_EQ(other.health, 100);
    EXPECT_EQ(gibCount, 0);
    updateAll();
    EXPECT_EQ(other.respawnTimer, 100);
    EXPECT_EQ(bearer.score, 1);
    EXPECT_EQ(gibCount, 21) << "only the other player's plain pieces are debris";
}

} // namespace
