// Damage, death into 21 pieces, the waiting player, and who is credited with each kind of kill.
#include "players/damage.h"

#include "entities/entity.h"
#include "entities/gib.h"
#include "map/tilemap.h"
#include "players/movement.h"
#include "players/player.h"
#include "random/random.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Two spawn points on a floor, hazard and deadly cells, and a hole down to the bottom at column 29.
const std::vector<std::string> level = {
    "################################", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..s.....~~M..........s.c.......", // 20
    "#############################.##", // 21
    "#############################.##", // 22
};

// The pieces on the world list in the order they were thrown: the first became the head, the others
// follow it newest first.
std::vector<Gib*> piecesInThrowOrder() {
    // The casts are unchecked, so this may be called only while the world list holds nothing but
    // gibs. That holds right after a death in a world without other entities, before anything else
    // is spawned.
    std::vector<Gib*> pieces;
    // In an empty world there is no head to start from, and the loop below would read through a
    // null pointer.
    if (!entityHead)
        return pieces;
    pieces.push_back(static_cast<Gib*>(entityHead));
    // The list is a ring, so prev of the head is its last entry, the oldest of the followers.
    // Going on by prev yields throws 2, 3 and so on, and the walk ends on meeting the head again.
    for (Entity* entity = entityHead->prev; entity != entityHead; entity = entity->prev)
        pieces.push_back(static_cast<Gib*>(entity));
    return pieces;
}

// The entity list, the tile map and the gib count are globals, so each test empties the world
// before loading the level and again afterwards.
class DeathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        loadTextLevel(level);
    }
    void TearDown() override { clearWorld(); }
};

TEST_F(DeathTest, ADeathThrows21PiecesFrom62DrawsThenPicksASpawnPoint) {
    // The fractions are there to show that the pieces' positions are cut and not rounded: 123.9
    // and 77.6 must give 123 and 77, where rounding would give 124 and 78.
    Player& player = addPlayer(123.9, 77.6);
    player.picture = 2;
    // The same seed is set twice: first to record the 64 numbers, then so that killPlayer draws
    // the very same ones. Numbers 0 to 61 belong to the pieces, 62 to the spawn point, and 63 must
    // still be unused afterwards.
    seedRandom(99);
    std::vector<int32_t> draws;
    for (int i = 0; i < 64; ++i)
        draws.push_back(nextRandom());
    seedRandom(99);
    killPlayer(player);

    const std::vector<Gib*> pieces = piecesInThrowOrder();
    ASSERT_EQ(pieces.size(), 21u);
    EXPECT_EQ(gibCount, 21);
    int leftward = 0;
    for (int i = 0; i < 21; ++i) {
        const Gib& piece = *pieces[i];
        // Three draws a piece (frame, vy, vx), two for the head (vy, vx).
        const int at = i < 20 ? 3 * i : 60;
        // With picture 2 the first 20 pieces take one of the frames 40 to 42, chosen by the draw,
        // and the last one always takes frame 43.
        const int frame = i < 20 ? 32 + 8 + draws[at] % 3 : 32 + 11;
        const int vyDraw = i < 20 ? draws[at + 1] : draws[60];
        const int vxDraw = i < 20 ? draws[at + 2] : draws[61];
        EXPECT_EQ(piece.frame, frame) << "piece " << i;
        // The remainder is 0 to 19 and the whole-number division by 5 makes it 0 to 3. A draw of
        // 37 gives 17, then 3, so vy is -3; the same draw used for vx would give 3 - 2 = 1.
        EXPECT_EQ(piece.vy, -(vyDraw % 20 / 5)) << "piece " << i;
        EXPECT_EQ(piece.vx, vxDraw % 20 / 5 - 2) << "piece " << i;
        EXPECT_GE(piece.vx, -2);
        EXPECT_LE(piece.vx, 1);
        EXPECT_GE(piece.vy, -3);
        EXPECT_LE(piece.vy, 0);
        EXPECT_EQ(piece.x, 123) << "thrown from where the player died";
        EXPECT_EQ(piece.y, 77);
        leftward += piece.vx < 0;
    }
    EXPECT_GT(leftward, 0);
    // The 63rd draw chose the spawn point.
    const double spawnXs[] = {70, 450};
    // The spawn points lie in columns 3 and 22, whose centres are 3 * 20 + 10 = 70 and 22 * 20 +
    // 10 = 450. An even draw picks the left one and an odd draw the right one.
    EXPECT_EQ(player.x, spawnXs[draws[62] % 2]);
    EXPECT_EQ(player.y, cellY(20));
    EXPECT_EQ(nextRandom(), draws[63]) << "no other draw";
}

TEST_F(DeathTest, AWaitingPlayerHasEmptyHandsAndKeepsItsSpeedsScoreAndAmmunition) {
    // Every field gets a value unlike the one a reset would leave, so that a field which is kept
    // can be told from one which is cleared.
    Player& player = addPlayer(300, 300);
    player.weapon = weaponGun;
    player.ammo = 7;
    player.gear = gearJetpack;
    player.gearCharge = 321;
    player.explosiveBody = 1;
    player.score = 4;
    player.vx = 1.25;
    player.vy = 3.5;
    player.pushVx = -2.5;
    player.facing = 1;
    player.fireCooldown = 9;
    player.fireAnimTimer = 4;
    player.fallDistance = 77;
    killPlayer(player);
    EXPECT_EQ(player.respawnTimer, 100);
    EXPECT_EQ(player.health, 0);
    EXPECT_EQ(player.weapon, weaponNone);
    EXPECT_EQ(player.gear, gearNone);
    EXPECT_EQ(player.explosiveBody, 0);
    EXPECT_EQ(player.fallDistance, 0);
    EXPECT_EQ(player.ammo, 7);
    EXPECT_EQ(player.score, 4);
    EXPECT_EQ(player.vx, 1.25);
    EXPECT_EQ(player.vy, 3.5);
    EXPECT_EQ(player.pushVx, -2.5);
    EXPECT_EQ(player.gearCharge, 321);
    EXPECT_EQ(player.facing, 1);
    EXPECT_EQ(player.fireCooldown, 9);
    EXPECT_EQ(player.fireAnimTimer, 4);
    EXPECT_EQ(gibCount, 0) << "an explosive body throws live grenades, which are no debris";
}

TEST_F(DeathTest, DamageKillsOnlyBelowZero) {
    // 15 - 15 leaves exactly 0, so damagePlayer returns false and throws no pieces; the death
    // waits for updatePlayer. The second player goes from 10 to -5 and dies inside damagePlayer
    // itself.
    Player& player = addPlayer(cellX(15), cellY(20));
    player.health = 15;
    EXPECT_FALSE(damagePlayer(player, 15));
    EXPECT_EQ(player.health, 0);
    EXPECT_EQ(player.respawnTimer, 0);
    EXPECT_EQ(gibCount, 0);
    updatePlayer(player, false, false, false, false);
    EXPECT_EQ(player.respawnTimer, 100) << "dies at the end of its next update";

    Player& other = addPlayer(cellX(16), cellY(20));
    other.health = 10;
    EXPECT_TRUE(damagePlayer(other, 15));
    EXPECT_EQ(other.respawnTimer, 100);
    // No entity update has run in between, so the 21 pieces of the first death are still counted
    // beside the 21 of this one.
    EXPECT_EQ(gibCount, 42);

    Player& big = addPlayer(cellX(17), cellY(20));
    EXPECT_TRUE(damagePlayer(big, 100000));
    EXPECT_EQ(big.health, 0) << "the death sets health to 0";
}

TEST_F(DeathTest, ADeadlyCellKillsOnceAndEndsTheUpdate) {
    // Both spawn points hold a club; the player must not take it in the update it died in.
    tileMap.item[20 * mapColumns + 3] = itemBlow;
    tileMap.item[20 * mapColumns + 22] = itemBlow;
    Player& player = addPlayer(cellX(11), cellY(20));
    // This speed and the two inputs switched on below would move or turn the player if the update
    // went on after the death. Unchanged vy, vx and facing show that it stopped there.
    player.vy = 3;
    seedRandom(5);
    // 62 draws go to the pieces, so the spawn point is chosen by the 63rd, at index 62.
    int32_t draws[63];
    for (int32_t& draw : draws)
        draw = nextRandom();
    seedRandom(5);
    updatePlayer(player, false, true, true, false);
    EXPECT_EQ(player.respawnTimer, 100) << "killed once, not counted down";
    // A second kill would set the timer to 100 again, so the timer alone cannot rule it out; 42
    // pieces would.
    EXPECT_EQ(gibCount, 21);
    const double spawnXs[] = {70, 450};
    EXPECT_EQ(player.x, spawnXs[draws[62] % 2]) << "still exactly on its spawn point";
    EXPECT_EQ(player.y, cellY(20));
    EXPECT_EQ(player.vy, 3);
    EXPECT_EQ(player.vx, 0);
    EXPECT_EQ(player.facing, 0);
    EXPECT_EQ(player.weapon, weaponNone);
    EXPECT_EQ(tileMap.item[20 * mapColumns + 3], itemBlow);
    EXPECT_EQ(tileMap.item[20 * mapColumns + 22], itemBlow);
}

TEST_F(DeathTest, AHazardCellDrainsAPointAFrame) {
    Player& player = addPlayer(cellX(9), cellY(20));
    // The drain goes 3, 2, 1, 0. The third update brings health to 0 and also ends in the death,
    // because the check for an empty health comes after the drain.
    player.health = 3;
    updatePlayer(player, false, false, false, false);
    EXPECT_EQ(player.health, 2);
    updatePlayer(player, false, false, false, false);
    EXPECT_EQ(player.health, 1);
    EXPECT_EQ(player.respawnTimer, 0);
    updatePlayer(player, false, false, false, false);
    EXPECT_EQ(player.respawnTimer, 100);
}

// Every kind of death a player in play meets, and who scores for it.
TEST_F(DeathTest, KillsAreCreditedOnlyForBlowsAndStomps) {
    // Each act must end with the update or the damage that kills the victim, since the respawn
    // timer is then compared with its full 100.
    struct Case {
        std::string cause;
        std::function<void(Player& killer, Player& victim)> act;
        int killerScore;
    };
    const Case cases[] = {
        {"blow",
         [](Player& killer, Player& victim) {
             // The blow is struck in the killer's update, the only one with the last input on. The
             // victim's own update follows before the score is read.
             killer.weapon = weaponBlow;
             victim.x = killer.x + 10;
             victim.health = 10;
             updatePlayer(killer, false, false, false, true);
             updatePlayer(victim, false, false, false, false);
         },
         1},
        {"stomp",
         [](Player& killer, Player& victim) {
             // The killer is 14 pixels above the victim, slightly to one side and falling. Only
             // the killer's update runs, so the stomp has to kill and score within it.
             killer.x = victim.x + 4.5;
             killer.y = victim.y - 14;
             killer.vy = 5;
             updatePlayer(killer, false, false, false, false);
         },
         1},
        {"hazard",
         [](Player&, Player& victim) {
             victim.x = cellX(10);
             victim.health = 1;
             updatePlayer(victim, false, false, false, false);
         },
         0},
        {"deadly cell",
         [](Player&, Player& victim) {
             victim.x = cellX(11);
             updatePlayer(victim, false, false, false, false);
         },
         0},
        {"long fall",
         [](Player&, Player& victim) {
             // Starting 5 pixels above the standing height with a speed of 6, the victim reaches
             // the floor in this single update, with the long fall already on its count.
             victim.y = cellY(20) - 5;
             victim.vy = 6;
             victim.fallDistance = 201;
             updatePlayer(victim, false, false, false, false);
         },
         0},
        {"out of the map",
         [](Player&, Player& victim) {
             // Column 29 is the only gap in both floor rows, so no floor stops the fall.
             victim.x = cellX(29);
             victim.y = 476;
             victim.vy = 6;
             updatePlayer(victim, false, false, false, false);
         },
         0},
        {"damage to exactly 0",
         [](Player&, Player& victim) {
             // 100 takes a fresh player to exactly 0, which needs an update to become a death. The
             // next case deals 101 and needs none.
             damagePlayer(victim, 100);
             updatePlayer(victim, false, false, false, false);
         },
         0},
        {"damage below 0", [](Player&, Player& victim) { damagePlayer(victim, 101); }, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a new world, because the one before leaves pieces, moved players
        // and scores behind.
        clearWorld();
        loadTextLevel(level);
        Player& killer = addPlayer(cellX(14), cellY(20));
        Player& victim = addPlayer(cellX(14), cellY(20));
        c.act(killer, victim);
        EXPECT_EQ(victim.respawnTimer, 100) << c.cause;
        EXPECT_EQ(killer.score, c.killerScore) << c.cause;
        EXPECT_EQ(victim.score, 0) << c.cause;
        EXPECT_EQ(killer.respawnTimer, 0) << c.cause;
    }
}

TEST_F(DeathTest, ThePlayerWhoKillsItselfScoresNothing) {
    // A fall and its own stomp-free landing: the only player involved gains nothing.
    Player& player = addPlayer(cellX(15), cellY(20) - 5);
    // As in the long fall above, the landing comes within one update: 5 pixels to go at a speed of
    // 6.
    player.vy = 6;
    player.fallDistance = 250;
    player.score = 3;
    updatePlayer(player, false, false, false, false);
    EXPECT_EQ(player.respawnTimer, 100);
    EXPECT_EQ(player.score, 3);
    // Its own blow never reaches itself.
    Player& boxer = addPlayer(cellX(15), cellY(20));
    boxer.weapon = weaponBlow;
    // Health is low but above 0, so any damage from its own blow would show in the comparison
    // below.
    boxer.health = 5;
    updatePlayer(boxer, false, false, false, true);
    EXPECT_EQ(boxer.health, 5);
    EXPECT_EQ(boxer.score, 0);
}

} // namespace
