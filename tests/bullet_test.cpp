// Bullets: the first step and its look-ahead, hits, sticking as debris, the debris rule and lost walls.
#include "entities/bullet.h"

#include "entities/entity.h"
#include "entities/gib.h"
#include "map/tilemap.h"
#include "players/player.h"
#include "sound_capture.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Row 10 holds a wall at column 5 (x 100 to 119) and a cell at column 15 (x 300 to 319) that is
// solid only while it holds crusher shaft.
const std::vector<std::string> range = rowsFrom(10, {"#....#.........................#"});
// Rows begin 20 pixels further down than columns do across: column 10 starts at x 200, but row 10
// covers y 220 to 239.
constexpr int rowY = 230; // the centre of row 10
constexpr int shaftCell = 10 * mapColumns + 15;

// The world is global state, so it is cleared both before and after a test; nothing leaks in from
// another suite or out to the next.
class BulletTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        loadTextLevel(range);
    }
    void TearDown() override { clearWorld(); }
    SoundCapture sound;
};

TEST_F(BulletTest, ItStartsOneStepAheadAndLooksTwoStepsFurther) {
    // The constructor links the bullet into the list at entityHead, so the tests hold only a
    // borrowed pointer, which must not be read once the bullet is removed.
    const Bullet* bullet = new Bullet(100, rowY, 0, 1);
    EXPECT_EQ(bullet->x, 103);
    EXPECT_EQ(bullet->y, rowY);
    EXPECT_EQ(bullet->vx, 3);
    EXPECT_EQ(bullet->vy, 0);
    EXPECT_EQ(bullet->facing, 0);
    EXPECT_EQ(bullet->owner, 1);
    EXPECT_EQ(bullet->age, 0);
    clearWorld();
    loadTextLevel(range);

    // Fired from `from`, it moves to from + 6 and tests from + 12 (from - 12 facing left): the wall
    // at x 100..119 decides whether it sticks in its first update.
    struct Case {
        int from, facing;
        bool sticks;
    };
    // Facing right from 88, the bullet starts at 91, moves to 94 and tests 100, the wall's first
    // pixel; from 87 it tests 99, still free. Facing left, 131 tests 119, the wall's last pixel,
    // and 132 tests 120.
    for (const Case c : {Case{88, 0, true}, Case{87, 0, false}, Case{131, 1, true}, Case{132, 1, false}}) {
        clearWorld();
        loadTextLevel(range);
        sound.silence();
        const Bullet* shot = new Bullet(c.from, rowY, c.facing, 0);
        updateAll();
        EXPECT_EQ(shot->x, c.facing == 0 ? c.from + 6 : c.from - 6) << c.from;
        // Age stays 0 in flight and counts updates only from the one in which the bullet sticks.
        EXPECT_EQ(shot->age, c.sticks ? 1 : 0) << c.from;
        EXPECT_EQ(gibCount, c.sticks ? 1 : 0) << c.from;
        EXPECT_EQ(sound.slotOn(0), c.sticks ? 10 : -1) << c.from << ": the knock of sticking";
    }
}

TEST_F(BulletTest, ItPassesItsShooterAndWaitingPlayersAndHitsTheNextOne) {
    Player& shooter = addPlayer(200, rowY);
    Player& waiting = addPlayer(209, rowY);
    // The bullet starts at 203 and gains 3 an update, passing within 10 pixels of the first two
    // players. At 221 the target is still 11 away; the seventh update brings it to 224, 8 away,
    // and 9.5 down is also in reach.
    Player& target = addPlayer(232, rowY + 9.5);
    waiting.respawnTimer = 30;
    waiting.health = 70;
    target.health = 10;
    new Bullet(200, rowY, 0, shooter.index);
    for (int i = 0; i < 10 && entityHead; ++i)
        updateAll();
    EXPECT_EQ(shooter.health, 100);
    EXPECT_EQ(waiting.health, 70);
    EXPECT_EQ(target.respawnTimer, 100) << "15 off 10 health kills";
    EXPECT_EQ(shooter.score, 1);
    // The bullet is gone; only the target's pieces are left.
    EXPECT_EQ(gibCount, 21);
}

TEST_F(BulletTest, AHitReachesLessThan10PixelsOnBothAxes) {
    // The reach is a square, not a circle: 9.9 on both axes is about 14 pixels away and still
    // hits.
    struct Case {
        double dx, dy;
        bool hit;
    };
    // The bullet is at x 150 after its first update.
    for (const Case c : {Case{9.9, 9.9, true}, Case{-9.9, -9.9, true}, Case{10, 0, false}, Case{0, 10, false},
                         Case{-10, 0, false}, Case{0, -10, false}}) {
        clearWorld();
        loadTextLevel(range);
        sound.silence();
        Player& player = addPlayer(150 + c.dx, rowY + c.dy);
        // Owner 1 must not be the added player, since a bullet passes its own shooter.
        new Bullet(144, rowY, 0, 1);
        updateAll();
        EXPECT_EQ(player.health, c.hit ? 85 : 100) << c.dx << ", " << c.dy;
        EXPECT_EQ(sound.slotOn(0), c.hit ? 10 : -1) << c.dx << ", " << c.dy << ": the knock of a hit";
        EXPECT_EQ(entityHead == nullptr, c.hit) << c.dx << ", " << c.dy;
    }
}

TEST_F(BulletTest, ABulletThatSticksStillHitsInTheSameUpdateAndLeavesNoDebris) {
    // From 88 the bullet moves to 94, one pixel from this player, while its look-ahead at 100 is
    // already in the wall.
    Player& player = addPlayer(93, rowY);
    new Bullet(88, rowY, 0, 1);
    updateAll();
    EXPECT_EQ(player.health, 85);
    EXPECT_EQ(entityHead, nullptr);
    EXPECT_EQ(gibCount, 0) << "the count follows what lies in the world";
}

TEST_F(BulletTest, AStuckBulletVanishesWhenItsCellIsCleared) {
    tileMap.item[shaftCell] = itemCrusherShaft;
    const Bullet* bullet = new Bullet(280, rowY, 0, 0);
    // Age leaving 0 signals sticking. The tested points run 292, 295, 298, 301, so that takes four
    // updates; the bound of 10 ends the loop if it never sticks.
    for (int i = 0; i < 10 && bullet->age == 0; ++i)
        updateAll();
    EXPECT_EQ(bullet->x, 295) << "stuck where x + 6 first lies in the shaft";
    EXPECT_EQ(gibCount, 1);
    for (int i = 0; i < 10; ++i)
        updateAll();
    ASSERT_EQ(entityHead, bullet) << "stays while the shaft is there";
    EXPECT_EQ(bullet->age, 11);
    tileMap.item[shaftCell] = 0;
    updateAll();
    EXPECT_EQ(entityHead, nullptr);
    EXPECT_EQ(gibCount, 0);
}

TEST_F(BulletTest, TheDebrisRuleTakesOldStuckBulletsAndLowersTheCountOnce) {
    for (const bool wallGoesToo : {false, true}) {
        clearWorld();
        loadTextLevel(range);
        tileMap.item[shaftCell] = itemCrusherShaft;
        for (int i = 0; i < 200; ++i)
            new Gib(40, 241, 1, 0, 8);
        Bullet* bullet = new Bullet(280, rowY, 0, 0);
        for (int i = 0; i < 10 && bullet->age == 0; ++i)
            updateAll();
        ASSERT_EQ(gibCount, 201);
        // Setting the age directly saves 1500 updates. The limit is tested against the age before
        // it is raised, so this update keeps the bullet and the next, starting from 1501, takes
        // it.
        bullet->age = 1500;
        updateAll();
        ASSERT_EQ(bullet->age, 1501) << "1500 is not yet old enough";
        // Now both reasons for removal fall in the same update; lowering the count for each would
        // give 199.
        if (wallGoesToo)
            tileMap.item[shaftCell] = 0;
        updateAll();
        EXPECT_EQ(gibCount, 200) << (wallGoesToo ? "with" : "without") << " the wall gone";
        EXPECT_TRUE(entitiesOf<Bullet>().empty());
    }
}

} // namespace
