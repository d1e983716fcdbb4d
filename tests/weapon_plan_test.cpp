// The computer's weapon plan against the game's own movement: a shot from a straight jump reaches
// exactly the heights the player update's jump reaches (under a ceiling too), only along an open row and
// only facing the target; the lead on a falling fighter lands where the fighter really is; a dropped
// bomb is judged where the game's own bomb goes off.
#include "ai/aim.h"
#include "ai/jump_flight.h"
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
#include <utility>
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

TEST_F(WeaponPlanTest, AJetpackJumpShotIsPlannedFromTheJetpacksOwnFlight) {
    // Open sky over a floor; the fighter stands on row 19. A jump press lifts a plain fighter six rows;
    // with a jetpack the press thrusts instead, and its flight is lower.
    loadTextLevel(rowsFrom(17, {"", "", "", "###################"}));
    const int column = 2;
    const int row = 19;
    const int cell = row * mapColumns + column;
    // The jetpack's highest point, played by the player update with the press held as the plan holds it.
    Player& flier = addPlayer(cellX(column), cellY(row));
    flier.gear = gearJetpack;
    flier.gearCharge = 500;
    double jetpackApex = flier.y;
    for (int frame = 0; frame < 150; ++frame) {
        runPlayer(flier, 1, false, false, frame < jumpPressFrames(gearJetpack));
        jetpackApex = std::min(jetpackApex, flier.y);
    }
    removeAllPlayers();
    const double plainApex = highestJump(column, row);
    ASSERT_LT(plainApex, jetpackApex - 2 * cellSize);
    struct Case {
        int32_t gear;
        double targetY;
        Attack expected;
    };
    const Case cases[] = {
        {gearNone, plainApex + 3, Attack::jumping},   {gearJetpack, plainApex + 3, Attack::none},
        {gearNone, jetpackApex + 3, Attack::jumping}, {gearJetpack, jetpackApex + 3, Attack::jumping},
        {gearJetpack, jetpackApex - 8, Attack::none},
    };
    // One plan for all: what it played for one gear is not taken for the other.
    WeaponPlan plan;
    plan.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gear " << c.gear << ", target at " << c.targetY);
        plan.carrying(c.gear);
        EXPECT_EQ(plan.attacks(weaponGun, {seenAt(cellX(11), c.targetY)}, {cell})[cell], c.expected);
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
    EXPECT_EQ(leadPath(seen, before, 0)[0].y, seen.y);
    for (int frames : {4, 12, 24}) {
        SCOPED_TRACE(frames);
        Player& real = addPlayer(seen.x, seen.y);
        real.vy = speed;
        runPlayer(real, frames);
        EXPECT_NEAR(leadPath(seen, before, frames)[frames].y, real.y, 0.5);
        removeAllPlayers();
    }
}

// A floor on row 20 with a jump pad at column 10 and a wall at column 16, and a ladder at column 4.
const std::vector<std::string> padFloor = rowsFrom(
    14, {"....H", "....H", "....H", "....H", "....H", "....H", "....H.....^.....#", "################"});

// The game's own frames of a fighter at (x, y) going (vx, vy) that holds the way it runs (or nothing),
// the entities first in each frame as the match has it; entry k is where it is after k frames.
std::vector<SeenFighter> realPath(double x, double y, double vx, double vy, int frames) {
    Player& real = addPlayer(x, y);
    real.vx = vx;
    real.vy = vy;
    real.facing = vx < 0 ? 1 : 0;
    std::vector<SeenFighter> path{seenAt(x, y)};
    for (int frame = 0; frame < frames; ++frame) {
        updateAll();
        runPlayer(real, 1, vx<0, vx> 0);
        path.push_back(seenAt(real.x, real.y));
    }
    removeAllPlayers();
    return path;
}

TEST_F(WeaponPlanTest, TheLeadFollowsTheGamesOwnMovesOntoPadsLaddersAndWalls) {
    struct Case {
        const char* name;
        double x, y, vx, vy; // the last look and the speed since the one before
    };
    const Case cases[] = {
        {"falls onto the pad and is thrown", cellX(10), cellY(15), 0, 3.0},
        {"runs into the wall", cellX(13), cellY(20), 2.0, 0},
        {"hangs on the ladder", cellX(4), cellY(16), 0, 0},
        {"jumps to the left", cellX(8), cellY(20) - 7, -2.0, -6.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadTextLevel(padFloor);
        const SeenFighter seen = seenAt(c.x, c.y);
        const SeenFighter before = seenAt(c.x - c.vx, c.y - c.vy);
        const std::vector<SeenFighter> lead = leadPath(seen, before, 120);
        // A shorter look ahead passes the same places.
        EXPECT_DOUBLE_EQ(leadPath(seen, before, 60)[60].y, lead[60].y);
        // The lead leaves the world as it was: the pad is still ready for the real fighter.
        ASSERT_EQ(entityHead->age, 0);
        const std::vector<SeenFighter> real = realPath(c.x, c.y, c.vx, c.vy, 120);
        ASSERT_EQ(lead.size(), real.size());
        for (int frame : {0, 1, 10, 25, 60, 90, 120}) {
            EXPECT_DOUBLE_EQ(lead[frame].x, real[frame].x) << "frame " << frame;
            EXPECT_DOUBLE_EQ(lead[frame].y, real[frame].y) << "frame " << frame;
        }
    }
    // A look far from the one before is a new life: nothing is led.
    const SeenFighter respawned = seenAt(cellX(2), cellY(20));
    EXPECT_EQ(leadPath(respawned, seenAt(cellX(12), cellY(20)), 30)[30].x, respawned.x);
}

// Where a straight jump from the centre of (column, row) reaches its highest, and in which of its
// updates, played by the player update.
std::pair<double, int> jumpApex(int column, int row) {
    Player& jumper = addPlayer(cellX(column), cellY(row));
    std::pair<double, int> apex{jumper.y, -1};
    for (int frame = 0; frame < 90; ++frame) {
        runPlayer(jumper, 1, false, false, frame == 0);
        if (jumper.y < apex.first)
            apex = {jumper.y, frame};
    }
    removeAllPlayers();
    return apex;
}

TEST_F(WeaponPlanTest, AJumpShotIsTakenOnlyWhenItMeetsTheFighterWhereItWillBe) {
    loadTextLevel(rowsFrom(17, {"", "", "", "###################"}));
    const int column = 2;
    const int row = 19;
    const int cell = row * mapColumns + column;
    const auto [apexY, apexFrame] = jumpApex(column, row);
    // The fighter passes the jump's highest row only in frames 100 to 103 of its path, and is below the
    // floor, out of every shot of the jump, otherwise; 9 columns on, a bullet takes 60 frames to get there.
    const double targetX = cellX(11);
    const int flight = shotFrames(weaponGun, cellX(column), targetX);
    ASSERT_EQ(flight, 60);
    std::vector<SeenFighter> path(250, seenAt(targetX, cellY(22)));
    for (int frame = 100; frame <= 103; ++frame)
        path[frame] = seenAt(targetX, apexY);
    WeaponPlan plan;
    plan.start();
    ASSERT_GT(plan.jumpFrames(cell), apexFrame);
    // Lead is how old the first place of the path is: the shot from the top of the jump meets the
    // fighter when lead + the apex update + the flight falls on frames 100 to 103.
    const int meets = 100 - apexFrame - flight;
    for (int lead : {meets, meets + 3})
        EXPECT_TRUE(plan.jumpMeets(weaponGun, cell, 0, path, lead)) << lead;
    for (int lead : {meets - 20, meets + 25})
        EXPECT_FALSE(plan.jumpMeets(weaponGun, cell, 0, path, lead)) << lead;
    // Facing away, or with a bomb in hand, never.
    EXPECT_FALSE(plan.jumpMeets(weaponGun, cell, 1, path, meets));
    EXPECT_FALSE(plan.jumpMeets(weaponBomb, cell, 0, path, meets));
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
