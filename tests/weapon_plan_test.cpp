// The computer's weapon plan against the game's own movement: a shot from a straight jump reaches
// exactly the heights the player update's jump reaches (under a ceiling too), only along an open row and
// only facing the target; the lead on a falling fighter lands where the fighter really is; a dropped
// bomb is judged where the game's own bomb goes off.
#include "ai/aim.h"
#include "ai/weapon_plan.h"
#include "ai/weapon_use.h"
#include "entities/bomb.h"
#include "entities/entity.h"
#include "map/tilemap.h"
#include "players/player.h"
#include "test_support.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class WeaponPlanTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        clearWorld();
    }
    void TearDown() override { clearWorld(); }
};

// The highest a fighter's centre gets on a straight jump from the centre of (column, row), played by
// the player update.
double highestJump(int column, int row) {
    Player& jumper = addPlayer(cellX(column), cellY(row));
    double highest = jumper.y;
    for (int frame = 0; frame < 90; ++frame) {
        runPlayer(jumper, 1, false, false, frame == 0);
        highest = std::min(highest, jumper.y);
    }
    removeAllPlayers();
    return highest;
}

SeenFighter seenAt(double x, double y) {
    SeenFighter seen;
    seen.inPlay = true;
    seen.x = x;
    seen.y = y;
    seen.health = fullHealth;
    return seen;
}

TEST_F(WeaponPlanTest, AJumpShotReachesAsHighAsTheGamesJumpAlongAnOpenRowFacingTheTarget) {
    // Open above the floor, and under a ceiling two rows up; the target hangs on a ladder 9 columns on.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"open",
         {"", "", "", "", "", "", ".....................", "....#................", "###################"}},
        {"ceiling",
         {"", "", "", "", "###......", "", ".....................", "....#................",
          "###################"}},
    };
    for (const Case& level : cases) {
        SCOPED_TRACE(level.name);
        loadTextLevel(rowsFrom(10, level.rows));
        const int column = 2;
        const int row = 17;
        const int cell = row * mapColumns + column;
        const double apex = highestJump(column, row);
        WeaponPlan plan;
        plan.start();
        const double targetX = cellX(11);
        EXPECT_TRUE(plan.jumpHits(weaponGun, cell, 0, seenAt(targetX, apex + 3)));
        EXPECT_FALSE(plan.jumpHits(weaponGun, cell, 0, seenAt(targetX, apex - 8)));
        EXPECT_FALSE(plan.jumpHits(weaponGun, cell, 1, seenAt(targetX, apex + 3)));
        // The wall at column 4 of row 17 stands in the row of a shot from the floor.
        EXPECT_FALSE(plan.jumpHits(weaponGun, cell, 0, seenAt(targetX, cellY(row))));
        // On the way a jump passes every height between: a target two rows up is hit.
        EXPECT_TRUE(plan.jumpHits(weaponGun, cell, 0, seenAt(targetX, cellY(row - 2))));
    }
}

TEST_F(WeaponPlanTest, AttacksMarkJumpShotsAndStandingShotsApart) {
    loadTextLevel(rowsFrom(10, {".........H....", ".........H....", "..............", "##############"}));
    WeaponPlan plan;
    plan.start();
    const std::vector<int> cells = {12 * mapColumns + 3, 12 * mapColumns + 4};
    // Level with the fighter standing on the floor row, and two rows up on the ladder.
    const std::vector<Attack> level = plan.attacks(weaponGun, {seenAt(cellX(9), cellY(12))}, cells);
    EXPECT_EQ(level[cells[0]], Attack::standing);
    const std::vector<Attack> up = plan.attacks(weaponGun, {seenAt(cellX(9), cellY(10))}, cells);
    EXPECT_EQ(up[cells[0]], Attack::jumping);
    EXPECT_EQ(up[cells[1]], Attack::jumping);
    EXPECT_EQ(up[12 * mapColumns + 5], Attack::none); // not among the cells tried
    // Nothing in hand hurts from anywhere.
    EXPECT_EQ(plan.attacks(weaponNone, {seenAt(cellX(9), cellY(12))}, cells)[cells[0]], Attack::none);
}

TEST_F(WeaponPlanTest, TheLeadOnAFallingFighterLandsWhereTheFighterIs) {
    loadTextLevel(
        rowsFrom(0, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "###################"}));
    Player& faller = addPlayer(cellX(6), cellY(2));
    runPlayer(faller, 5);
    const SeenFighter before = seenAt(faller.x, faller.y);
    runPlayer(faller, 1);
    const SeenFighter seen = seenAt(faller.x, faller.y);
    const double speed = faller.vy;
    removeAllPlayers();
    EXPECT_EQ(leadTarget(seen, before, 0).y, seen.y);
    for (int frames : {4, 12, 24}) {
        SCOPED_TRACE(frames);
        Player& real = addPlayer(seen.x, seen.y);
        real.vy = speed;
        runPlayer(real, frames);
        EXPECT_NEAR(leadTarget(seen, before, frames).y, real.y, 0.5);
        removeAllPlayers();
    }
}

// A ladder sunk in a floor at column 7 (x 140 to 159), its shaft open down to a floor 8 rows lower.
const std::vector<std::string> sunkLadder =
    rowsFrom(9, {".......H.....", "#######H#####", ".......H.....", ".......H.....", ".......H.....",
                 ".......H.....", ".......H.....", ".......H.....", ".......H.....", "#############"});

// Whether a bomb dropped in the world at (x, y) hurts a fighter standing still at (targetX, targetY).
bool realBombHurts(int x, int y, double targetX, double targetY) {
    Player& target = addPlayer(targetX, targetY);
    new Bomb(x, y, target.index);
    for (int update = 0; update <= bombFuse; ++update)
        updateAll();
    const bool hurt = target.health < fullHealth;
    clearWorld();
    loadTextLevel(sunkLadder);
    return hurt;
}

TEST_F(WeaponPlanTest, ADroppedBombIsJudgedWhereTheGamesBombGoesOff) {
    loadTextLevel(sunkLadder);
    const int dropY = static_cast<int>(cellY(9));
    // A fighter in the ladder's floor cell, which only a bomb resting on the floor's edge beside the
    // shaft reaches (one dropped over the shaft falls far below); and one on the floor under the shaft.
    const SeenFighter targets[] = {seenAt(cellX(7), cellY(10)), seenAt(cellX(7), cellY(17))};
    for (const SeenFighter& target : targets) {
        WeaponPlan plan;
        plan.start();
        for (int x = 120; x < 180; ++x) {
            SCOPED_TRACE(::testing::Message()
                         << "target row " << (target.y - statusHeight) / cellSize << ", x " << x);
            EXPECT_EQ(plan.dropHits(x, dropY, target), realBombHurts(x, dropY, target.x, target.y));
        }
    }
    WeaponPlan plan;
    plan.start();
    EXPECT_TRUE(plan.dropHits(142, dropY, targets[0]));
    EXPECT_FALSE(plan.dropHits(150, dropY, targets[0]));
    EXPECT_TRUE(plan.dropHits(150, dropY, targets[1]));
}

TEST_F(WeaponPlanTest, BombDropsAreFoundBesideACellsCentreWhereNothingElseReaches) {
    loadTextLevel(sunkLadder);
    WeaponPlan plan;
    plan.start();
    const int above = 9 * mapColumns + 7;
    const int aside = 9 * mapColumns + 3;
    const std::vector<int> cells = {above, aside};
    const SeenFighter sunk = seenAt(cellX(7), cellY(10));
    for (int weapon : {int{weaponGun}, int{weaponGrenade}, int{weaponBlow}})
        EXPECT_EQ(plan.attacks(weapon, {sunk}, cells)[above], Attack::none) << weapon;
    const std::vector<Attack> drops = plan.attacks(weaponBomb, {sunk}, cells);
    EXPECT_EQ(drops[above], Attack::dropping);
    EXPECT_EQ(drops[aside], Attack::none);
    // A fighter comes to rest within a pixel of the place, so the drop hits from either side of it too.
    const int x = static_cast<int>(cellX(7)) + plan.placeOffset(above);
    for (int dx : {-1, 0, 1})
        EXPECT_TRUE(plan.dropHits(x + dx, static_cast<int>(cellY(9)), sunk)) << dx;
}

TEST_F(WeaponPlanTest, AClubBlowIsPlannedFromBesideACentreAtAFighterPinnedOffOne) {
    // A floor on row 15 and a wall at column 12: a fighter knocked toward the wall stands 2 pixels right
    // of the centre of column 11, out of the blow's reach from every centre.
    const std::vector<std::string> rows = rowsFrom(14, {"............#", "#############"});
    loadTextLevel(rows);
    const SeenFighter pinned = seenAt(cellX(11) + 2, cellY(14));
    const int cell = 14 * mapColumns + 10;
    ASSERT_FALSE(hitsFrom(weaponBlow, cellX(10), cellY(14), 0, pinned));
    ASSERT_FALSE(hitsFrom(weaponBlow, cellX(11), cellY(14), 0, pinned));
    ASSERT_FALSE(hitsFrom(weaponBlow, cellX(11), cellY(14), 1, pinned));
    WeaponPlan plan;
    plan.start();
    EXPECT_EQ(plan.attacks(weaponBlow, {pinned}, {cell})[cell], Attack::standing);
    const int place = static_cast<int>(cellX(10)) + plan.placeOffset(cell);
    EXPECT_NE(plan.placeOffset(cell), 0);
    // The game's own blow from the place, and from a pixel either side of it, hurts the fighter.
    for (int dx : {-1, 0, 1}) {
        SCOPED_TRACE(dx);
        Player& victim = addPlayer(pinned.x, pinned.y);
        Player& striker = addPlayer(place + dx, cellY(14));
        striker.weapon = weaponBlow;
        striker.ammo = 1;
        striker.facing = 0;
        runPlayer(striker, 1, false, false, false, true);
        EXPECT_LT(victim.health, fullHealth);
        clearWorld();
        loadTextLevel(rows);
    }
    // A fighter on a centre is fought from a centre.
    const SeenFighter centred = seenAt(cellX(11), cellY(14));
    EXPECT_EQ(plan.attacks(weaponBlow, {centred}, {cell})[cell], Attack::standing);
    EXPECT_EQ(plan.placeOffset(cell), 0);
}

} // namespace
