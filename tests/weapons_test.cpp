// Pickups of every item, firing with and without a weapon, and the blow's reach, push and credit.
#include "players/weapons.h"

#include "entities/bullet.h"
#include "entities/entity.h"
#include "entities/grenade.h"
#include "map/tilemap.h"
#include "players/movement.h"
#include "players/player.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The float 0.2 widened to double, which is slightly more than the double 0.2. The stomp test that
// compares positions exactly needs this value, not the rounder one.
const double gravity = 0.2f;

// Items lying along row 20 at columns 2 to 8 and health at 10, sources of the gun and health at
// columns 12 and 14, a spawn point at column 20, a wall at column 25.
const std::vector<std::string> level = rowsFrom(20, {
                                                        "#.cbguejp.+.4.8.....s....#",
                                                        "##########################",
                                                    });

// Each test starts on a freshly loaded level. Tests that loop over cases repeat the clearing and
// loading themselves, because a case takes items and adds players that would change the next one.
class WeaponsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        loadTextLevel(level);
    }
    void TearDown() override { clearWorld(); }
};

// The player starts with 5 rounds, so the cases that expect 5 afterwards show that gear and the
// explosive body leave ammunition alone, while weapons set their own count.
TEST_F(WeaponsTest, EachItemSetsItsFieldsAndLeavesTheCell) {
    struct Case {
        int column, weapon, ammo, gear, gearCharge, explosiveBody;
    };
    const Case cases[] = {
        {2, weaponBlow, 20, gearNone, 0, 0},     {3, weaponBomb, 20, gearNone, 0, 0},
        {4, weaponGrenade, 30, gearNone, 0, 0},  {5, weaponGun, 20, gearNone, 0, 0},
        {6, weaponNone, 5, gearNone, 0, 1},      {7, weaponNone, 5, gearJetpack, 500, 0},
        {8, weaponNone, 5, gearParachute, 1, 0},
    };
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(level);
        Player& player = addPlayer(cellX(c.column), cellY(20));
        player.ammo = 5;
        updatePlayer(player, false, false, false, false);
        EXPECT_EQ(player.weapon, c.weapon) << "column " << c.column;
        EXPECT_EQ(player.ammo, c.ammo) << "column " << c.column;
        EXPECT_EQ(player.gear, c.gear) << "column " << c.column;
        EXPECT_EQ(player.gearCharge, c.gearCharge) << "column " << c.column;
        EXPECT_EQ(player.explosiveBody, c.explosiveBody) << "column " << c.column;
        EXPECT_EQ(itemAt(c.column, 20), 0) << "column " << c.column;
        // The items lie side by side in the order of their constants, starting with itemBlow at
        // column 2. So column 3 holds itemBlow + 1, which is what the case for column 2 expects of
        // its neighbour; after column 8 comes an empty cell.
        EXPECT_EQ(itemAt(c.column + 1, 20), c.column < 8 ? itemBlow + c.column - 1 : 0)
            << "the next cell keeps its item";
    }
}

// Health gives 50 up to a ceiling: 30 becomes 80, 60 stops at 100 instead of 110, and 100 stays
// 100 although the item is used up.
TEST_F(WeaponsTest, HealthIsTakenAtFullHealthAndNeverRaisesItAbove100) {
    for (int health : {100, 60, 30}) {
        clearWorld();
        loadTextLevel(level);
        Player& player = addPlayer(cellX(10), cellY(20));
        player.health = health;
        updatePlayer(player, false, false, false, false);
        EXPECT_EQ(player.health, health + 50 > 100 ? 100 : health + 50) << "from " << health;
        EXPECT_EQ(itemAt(10, 20), 0) << "from " << health;
    }
}

// The pickup sets the count rather than adding to it: 3 rounds become 20, not 23. Gear works the
// same way, so the jetpack's 250 does not carry over into the parachute's charge.
TEST_F(WeaponsTest, ANewWeaponOrGearReplacesTheOld) {
    Player& player = addPlayer(cellX(5), cellY(20));
    player.weapon = weaponGun;
    player.ammo = 3;
    updatePlayer(player, false, false, false, false);
    EXPECT_EQ(player.weapon, weaponGun);
    EXPECT_EQ(player.ammo, 20) << "the gun over the gun refills";
    EXPECT_EQ(itemAt(5, 20), 0);

    Player& glider = addPlayer(cellX(8), cellY(20));
    glider.gear = gearJetpack;
    glider.gearCharge = 250;
    updatePlayer(glider, false, false, false, false);
    EXPECT_EQ(glider.gear, gearParachute);
    EXPECT_EQ(glider.gearCharge, parachuteFolded);
    EXPECT_EQ(glider.pose, poseParachute);
}

// A respawnTimer above zero marks a player who is waiting to come back. This one stands on the gun
// with fire pressed, so both the pickup and the shot would happen if the timer were ignored.
TEST_F(WeaponsTest, AWaitingPlayerTakesNothingAndCannotFire) {
    Player& player = addPlayer(cellX(5), cellY(20));
    player.respawnTimer = 50;
    updatePlayer(player, false, false, false, true);
    EXPECT_EQ(itemAt(5, 20), itemGun);
    EXPECT_EQ(player.weapon, weaponNone);
    EXPECT_EQ(player.fireCooldown, 0);
    EXPECT_EQ(player.fireAnimTimer, 0);
}

// One player empties both sources by being moved from one to the other, with no regrowing in
// between.
TEST_F(WeaponsTest, TakenItemsGrowBackOnTheirSources) {
    Player& player = addPlayer(cellX(12), cellY(20));
    updatePlayer(player, false, false, false, false);
    EXPECT_EQ(player.weapon, weaponGun);
    EXPECT_EQ(itemAt(12, 20), 0);
    player.x = cellX(14);
    player.health = 40;
    updatePlayer(player, false, false, false, false);
    EXPECT_EQ(player.health, 90);
    EXPECT_EQ(itemAt(14, 20), 0);
    // Moved to an empty cell, off both sources, before they grow back.
    player.x = cellX(17);
    int passes = 0;
    // The limit of 100 passes ends the loop when nothing grows back, and the check of the gun
    // below then fails. The loop waits for the gun alone, so the health must be back by that same
    // pass.
    while (itemAt(12, 20) == 0 && passes < 100) {
        regrowItems();
        ++passes;
    }
    EXPECT_GT(passes, 20);
    EXPECT_EQ(itemAt(12, 20), itemGun);
    EXPECT_EQ(itemAt(14, 20), itemHealth);
}

// Firing with nothing in hand still costs the 20 updates of cooldown and shows the pose for 15,
// but leaves the ammunition count alone and adds no entity to the world.
TEST_F(WeaponsTest, EmptyHandsOnlyStartTheCooldownAndThePose) {
    Player& player = addPlayer(cellX(17), cellY(20));
    ASSERT_EQ(player.weapon, weaponNone);
    updatePlayer(player, false, false, false, true);
    EXPECT_EQ(player.fireCooldown, 20);
    EXPECT_EQ(player.fireAnimTimer, 15);
    EXPECT_EQ(player.ammo, 20);
    EXPECT_EQ(entityHead, nullptr);
}

// Fire is held for 41 updates, 0 to 40. A gap of 20 gives shots at 0, 20 and 40; the blow's gap of
// 15 gives 0, 15 and 30, its next one falling at 45, after the loop.
TEST_F(WeaponsTest, ShotsAre20UpdatesApartAndBlows15) {
    struct Case {
        int weapon, gap, pose;
    };
    for (const Case& c : {Case{weaponGrenade, 20, 15}, Case{weaponGun, 20, 15}, Case{weaponBomb, 20, 15},
                          Case{weaponBlow, 15, 10}}) {
        clearWorld();
        loadTextLevel(level);
        Player& player = addPlayer(cellX(17), cellY(20));
        player.weapon = c.weapon;
        std::vector<int> shots;
        for (int frame = 0; frame <= 40; ++frame) {
            updatePlayer(player, false, false, false, true);
            // The cooldown shows its full value only after an update that fired. It then drops by
            // one per update, and the update that brings it to zero fires again, so the gap equals
            // the full value.
            if (player.fireCooldown == c.gap) {
                shots.push_back(frame);
                EXPECT_EQ(player.fireAnimTimer, c.pose);
            }
        }
        EXPECT_EQ(shots, (std::vector<int>{0, c.gap, 2 * c.gap})) << "weapon " << c.weapon;
        EXPECT_EQ(player.ammo, 20) << "no shot uses up ammunition";
        EXPECT_EQ(player.weapon, c.weapon);
    }
}

// The two counts behave differently. Below zero the weapon stays in hand but does not fire; at
// exactly zero it is dropped. Neither update starts the cooldown, so the one that drops the weapon
// does not also count as firing with empty hands.
TEST_F(WeaponsTest, WithoutAmmunitionNothingFiresAndAtZeroTheWeaponIsDropped) {
    Player& player = addPlayer(cellX(17), cellY(20));
    player.weapon = weaponGun;
    player.ammo = -1;
    updatePlayer(player, false, false, false, true);
    EXPECT_EQ(player.fireCooldown, 0);
    EXPECT_EQ(player.weapon, weaponGun);
    player.ammo = 0;
    updatePlayer(player, false, false, false, true);
    EXPECT_EQ(player.weapon, weaponNone);
    EXPECT_EQ(player.fireCooldown, 0);
}

// The edges are tried from both sides: 2.5 and 21.5 pixels ahead hit, 2 and 22 do not, and a
// height difference of 9.9 hits where 10 does not. A hit costs 10 health and pushes by 3 the way
// the attacker faces. Cooldown and pose start on a miss too.
TEST_F(WeaponsTest, TheBlowReachesFrom3To21PixelsInFront) {
    struct Case {
        double dx, dy;
        bool hit;
    };
    const Case cases[] = {{0, 0, false},    {2, 0, false},   {2.5, 0, true},  {3, 0, true},   {21, 0, true},
                          {21.5, 0, true},  {22, 0, false},  {-3, 0, false},  {-2, 0, false}, {10, 9.9, true},
                          {10, -9.9, true}, {10, 10, false}, {10, -10, false}};
    for (int facing : {0, 1}) {
        for (const Case& c : cases) {
            clearWorld();
            loadTextLevel(level);
            Player& attacker = addPlayer(cellX(15), cellY(20));
            Player& victim = addPlayer(0, 0);
            // Facing 1 looks left, so "ahead" changes sign and the same table serves both
            // directions.
            const double ahead = facing == 0 ? c.dx : -c.dx;
            victim.x = attacker.x + ahead;
            victim.y = attacker.y + c.dy;
            attacker.weapon = weaponBlow;
            attacker.facing = facing;
            // Only the attacker is updated, so the victim's push is read before its own movement
            // can wear it down.
            updatePlayer(attacker, false, false, false, true);
            EXPECT_EQ(victim.health, c.hit ? 90 : 100)
                << "facing " << facing << ", " << c.dx << " ahead, " << c.dy;
            EXPECT_EQ(victim.pushVx, c.hit ? (facing == 0 ? 3 : -3) : 0)
                << "facing " << facing << ", " << c.dx;
            EXPECT_EQ(attacker.fireCooldown, 15);
            EXPECT_EQ(attacker.fireAnimTimer, 10);
        }
    }
}

// The shove of 3 is added to the old push with its sign: 2.5 struck from the other side becomes
// -0.5, not -3. All these values are exact in binary, so EXPECT_EQ is enough.
TEST_F(WeaponsTest, ABlowAddsItsShoveToTheOneAlreadyThere) {
    struct Case {
        double pushBefore;
        int facing;
        double pushAfter;
    };
    const Case cases[] = {{2.5, 0, 5.5}, {2.5, 1, -0.5}, {-1.25, 1, -4.25}, {-1.25, 0, 1.75}};
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(level);
        Player& attacker = addPlayer(cellX(15), cellY(20));
        Player& victim = addPlayer(cellX(15) + (c.facing == 0 ? 10 : -10), cellY(20));
        attacker.weapon = weaponBlow;
        attacker.facing = c.facing;
        victim.pushVx = c.pushBefore;
        updatePlayer(attacker, false, false, false, true);
        EXPECT_EQ(victim.pushVx, c.pushAfter) << c.pushBefore << " facing " << c.facing;
    }
}

// The grenade leaves although the same update puts the gun in the player's hands. With empty hands
// nothing leaves, not even a bullet from the gun just taken, yet the cooldown runs because the
// press counted.
TEST_F(WeaponsTest, AShotLeavesBeforeTheItemUnderfootIsTaken) {
    // Standing on the gun and firing: the shot is of the weapon held when the key was pressed.
    struct Case {
        int held;
        size_t grenades;
    };
    for (const Case& c : {Case{weaponGrenade, 1}, Case{weaponNone, 0}}) {
        clearWorld();
        loadTextLevel(level);
        Player& player = addPlayer(cellX(5), cellY(20));
        player.weapon = c.held;
        updatePlayer(player, false, false, false, true);
        EXPECT_EQ(entitiesOf<Grenade>().size(), c.grenades) << "holding " << c.held;
        EXPECT_TRUE(entitiesOf<Bullet>().empty()) << "holding " << c.held;
        EXPECT_EQ(player.weapon, weaponGun) << "holding " << c.held;
        EXPECT_EQ(player.fireCooldown, 20) << "holding " << c.held;
        EXPECT_EQ(itemAt(5, 20), 0) << "holding " << c.held;
    }
}

// Frame 0 is read right after the firing update, so it shows the full values, and each later
// update takes one off. Running to frame 25 goes past the longest cooldown of 20 and would show a
// timer slipping below zero.
TEST_F(WeaponsTest, TheFiringPoseAndTheCooldownCountDownToZeroAndStay) {
    struct Case {
        int weapon, pose, cooldown;
    };
    for (const Case& c : {Case{weaponGun, 15, 20}, Case{weaponBlow, 10, 15}, Case{weaponNone, 15, 20}}) {
        clearWorld();
        loadTextLevel(level);
        Player& player = addPlayer(cellX(17), cellY(20));
        player.weapon = c.weapon;
        updatePlayer(player, false, false, false, true);
        for (int frame = 0; frame <= 25; ++frame) {
            EXPECT_EQ(player.fireAnimTimer, std::max(c.pose - frame, 0))
                << "weapon " << c.weapon << ", frame " << frame;
            EXPECT_EQ(player.fireCooldown, std::max(c.cooldown - frame, 0))
                << "weapon " << c.weapon << ", frame " << frame;
            updatePlayer(player, false, false, false, false);
        }
    }
}

// At 10 pixels ahead and level, the victim is well within reach; only its respawnTimer keeps the
// blow off.
TEST_F(WeaponsTest, TheBlowSkipsAWaitingPlayer) {
    Player& attacker = addPlayer(cellX(15), cellY(20));
    Player& victim = addPlayer(cellX(15) + 10, cellY(20));
    victim.respawnTimer = 3;
    attacker.weapon = weaponBlow;
    updatePlayer(attacker, false, false, false, true);
    EXPECT_EQ(victim.health, 100);
    EXPECT_EQ(victim.pushVx, 0);
}

TEST_F(WeaponsTest, ABlowPushesTheVictimAwayUntilAWallStopsIt) {
    Player& attacker = addPlayer(cellX(15), cellY(20));
    Player& victim = addPlayer(cellX(15) + 10, cellY(20));
    attacker.weapon = weaponBlow;
    updatePlayer(attacker, false, false, false, true);
    updatePlayer(victim, false, false, false, false);
    // The first update moves the victim by 2.97 rather than the full 3, so the push has already
    // lost a little before it is applied.
    EXPECT_DOUBLE_EQ(victim.x, cellX(15) + 10 + 2.97);
    runPlayer(victim, 200);
    EXPECT_EQ(victim.pushVx, 0);
    // The wall of column 25 begins at x 500: the push ends within the probe's 6 pixels of it.
    EXPECT_GT(victim.x, 490);
    EXPECT_LT(victim.x, 494);
}

// A blow takes 10, so 10 leaves 0 and 5 leaves -5, both deaths, while 11 survives with 1. The
// point comes with the blow, but the victim's wait of 100 starts only in its own next update,
// which must not give the point again.
TEST_F(WeaponsTest, ABlowThatLeavesTheVictimAtZeroOrBelowScoresAtOnce) {
    for (int health : {10, 5, 11}) {
        clearWorld();
        loadTextLevel(level);
        Player& attacker = addPlayer(cellX(15), cellY(20));
        Player& victim = addPlayer(cellX(15) + 10, cellY(20));
        victim.health = health;
        attacker.weapon = weaponBlow;
        updatePlayer(attacker, false, false, false, true);
        EXPECT_EQ(attacker.score, health <= 10 ? 1 : 0) << "health " << health;
        EXPECT_EQ(victim.respawnTimer, 0) << "the victim still stands, health " << health;
        updatePlayer(victim, false, false, false, false);
        EXPECT_EQ(victim.respawnTimer, health <= 10 ? 100 : 0) << "health " << health;
        EXPECT_EQ(attacker.score, health <= 10 ? 1 : 0) << "its death scores no second time";
    }
}

// With vy 3 the stomper falls 3.2. From 13.3 above it ends 10.1 higher, too far; from 13.1 it ends
// 9.9 higher and kills; from 3.1 it ends 0.1 lower and misses. Sideways 4.9 is close enough and 5
// is not. The case with vy -3 is still rising, so it kills nobody although it is near.
TEST_F(WeaponsTest, AStompNeedsTheStomperFallingCloseAboveTheOther) {
    struct Case {
        double dx, above, vy;
        bool kills;
    };
    // After gravity the stomper falls vy + 0.2 and ends `above` - (vy + 0.2) higher than the other.
    const Case cases[] = {{0, 12, 3, true},   {4.9, 12, 3, true}, {-4.9, 12, 3, true},
                          {5, 12, 3, false},  {-5, 12, 3, false}, {0, 13.3, 3, false},
                          {0, 13.1, 3, true}, {0, 3.1, 3, false}, {0, 8, -3, false}};
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(level);
        Player& stomper = addPlayer(cellX(15) + c.dx, cellY(20) - c.above);
        Player& other = addPlayer(cellX(15), cellY(20));
        stomper.vy = c.vy;
        // A fall distance other than zero, so that the reset by a successful stomp can be seen.
        stomper.fallDistance = 30;
        updatePlayer(stomper, false, false, false, false);
        // Only the stomper was updated: unlike a blow, a stomp starts the victim's wait at once.
        EXPECT_EQ(other.respawnTimer, c.kills ? 100 : 0) << c.dx << ", " << c.above << " above, vy " << c.vy;
        EXPECT_EQ(stomper.score, c.kills ? 1 : 0) << c.dx << ", " << c.above;
        if (c.kills) {
            EXPECT_EQ(stomper.fallDistance, 0);
        }
    }
}

// The empty level keeps floors out of the result. Heights of 0 and 10 fail while 0.5 and 9.5 kill,
// so both ends of the range are excluded.
TEST_F(WeaponsTest, AStompNeedsTheStomperStrictlyHigherAndLessThan10Above) {
    // In the air, a stomper whose speed becomes exactly 1 after gravity ends `above` pixels over the
    // other, straight above it; one whose speed gravity brings to exactly 0 hangs still and stomps nobody.
    struct Case {
        double above, vy;
        bool kills;
    };
    // Gravity is added before the move, so this start speed becomes 1 in the update.
    const double fallsOnePixel = 1 - gravity;
    const Case cases[] = {{0, fallsOnePixel, false},
                          {0.5, fallsOnePixel, true},
                          {9.5, fallsOnePixel, true},
                          {10, fallsOnePixel, false},
                          {5, -gravity, false}};
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel({});
        Player& other = addPlayer(300, 300);
        // Starts higher by the distance the update will fall. For 9.5 above, the stomper begins at
        // 289.5, falls 1 and ends at 290.5.
        Player& stomper = addPlayer(300, 300 - c.above - (c.vy + gravity));
        stomper.vy = c.vy;
        updatePlayer(stomper, false, false, false, false);
        // Exact on purpose: at heights of 0 and 10 the smallest rounding error would put the
        // stomper on the other side of the limit.
        ASSERT_EQ(stomper.y, 300 - c.above) << c.above << " above";
        EXPECT_EQ(other.respawnTimer, c.kills ? 100 : 0) << c.above << " above, vy " << stomper.vy;
        EXPECT_EQ(stomper.score, c.kills ? 1 : 0) << c.above << " above, vy " << stomper.vy;
    }
}

// From 12 above with vy 3 this stomp would kill. The timer must stay at 10, because a second death
// would set it back to 100 and lengthen the wait.
TEST_F(WeaponsTest, AStompSkipsAWaitingPlayer) {
    Player& stomper = addPlayer(cellX(15), cellY(20) - 12);
    Player& other = addPlayer(cellX(15), cellY(20));
    other.respawnTimer = 10;
    stomper.vy = 3;
    updatePlayer(stomper, false, false, false, false);
    EXPECT_EQ(other.respawnTimer, 10);
    EXPECT_EQ(stomper.score, 0);
}

} // namespace
