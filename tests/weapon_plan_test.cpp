// The computer's weapon plan against the game's own movement: a shot from a straight jump reaches
// exactly the heights the player update's jump reaches (under a ceiling too), only along an open row and
// only facing the target; the lead on a falling fighter lands where the fighter really is.
#include "ai/aim.h"
#include "ai/weapon_plan.h"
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

} // namespace
