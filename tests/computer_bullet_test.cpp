// The computer and bullets: it sees a bullet only once it has flown a reaction time, leads it along its
// row, and jumps over one coming at it when the jump takes it clear; two hard computers with guns close
// in on each other rather than jump each other's bullets for good.
#include "ai/bullet_dodge.h"
#include "ai/jump_flight.h"
#include "entities/bullet.h"
#include "entities/entity.h"
#include "headless_match.h"
#include "map/tilemap.h"
#include "players/player.h"
#include "statistics/match_statistics.h"
#include "test_support.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class ComputerBulletTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        clearWorld();
    }
    void TearDown() override { clearWorld(); }
};

TEST_F(ComputerBulletTest, ABulletIsSeenOnlyOnceItHasFlownAReactionTimeAndOnesOwnNever) {
    loadTextLevel(rowsFrom(20, {"################################"}));
    addPlayer(cellX(2), cellY(19));
    addPlayer(cellX(28), cellY(19));
    new Bullet(truncated(cellX(2)), truncated(cellY(19)), 0, 0);
    new Bullet(truncated(cellX(28)), truncated(cellY(19)), 1, 1);
    BulletWatch watch;
    for (int look = 0; look < 12; ++look) {
        const std::vector<SeenBullet> seen = watch.look(1, 7);
        // Player 1 sees player 0's bullet from its eighth look on, and never its own.
        ASSERT_EQ(seen.size(), look < 7 ? 0u : 1u) << "look " << look;
        if (!seen.empty()) {
            EXPECT_GT(seen[0].vx, 0) << "look " << look;
            EXPECT_EQ(seen[0].x, truncated(cellX(2)) + 3 * (look + 1)) << "look " << look;
        }
        for (Entity* entity : worldEntities())
            entity->update();
    }
}

// Standing in a bullet's way under open air, a straight jump takes the fighter over it when pressed in
// time; under a low ceiling no jump does. What the watch foresees is what the game then does.
TEST_F(ComputerBulletTest, AJumpClearsABulletOnlyWhenItRisesOutOfItsRowInTime) {
    struct Case {
        const char* what;
        int gap;      // pixels between the bullet and the fighter when the jump is pressed; -1: so far
                      // that it arrives just after the fighter lands
        bool ceiling; // a wall right over the fighter's head
        bool clears;
    };
    const Case cases[] = {
        {"pressed as the bullet comes near", 30, false, true},
        {"pressed too late", 8, false, false},
        {"pressed far too early: back down before it passes", -1, false, false},
        {"under a ceiling", 30, true, false},
    };
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(
            rowsFrom(18, {c.ceiling ? "           #" : "", "", "################################"}));
        Player& self = addPlayer(cellX(11), cellY(19));
        Player& shooter = addPlayer(cellX(1), cellY(19));
        const std::vector<int16_t> heights = straightJumpHeights(self.x, self.y, self.gear);
        const int gap = c.gap >= 0 ? c.gap : 3 * static_cast<int>(heights.size()) + 12;
        auto* bullet = new Bullet(truncated(self.x) - gap - 3, truncated(self.y), 0, shooter.index);
        BulletWatch watch;
        const std::vector<SeenBullet> seen = watch.look(self.index, 0);
        ASSERT_EQ(seen.size(), 1u) << c.what;
        EXPECT_TRUE(bulletComing(self, seen, gap / 3 + 5)) << c.what;
        EXPECT_EQ(jumpClears(self, seen, heights), c.clears) << c.what;
        // In the game: the jump pressed now, the bullet flying on.
        for (int frame = 0; frame < 200 && bullet->alive != 0; ++frame) {
            bullet->update();
            runPlayer(self, 1, false, false, frame == 0);
        }
        EXPECT_EQ(self.health == fullHealth, c.clears) << c.what;
    }
}

// The hard computer, standing or walking on a long floor, has bullets fired at it along its row from
// four cells off, one every 45 frames: it jumps them.
TEST_F(ComputerBulletTest, TheHardComputerJumpsTheBulletsFiredAtIt) {
    ScratchFolder folder;
    folder.write("level.map", textLevelFile(rowsFrom(19, {"", " s                            s",
                                                          "################################"})));
    const PlayerOptions sides[2] = {{Control::keyboard, Skill::normal}, {Control::computer, Skill::hard}};
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        int fired = 0;
        int last = 0;
        MatchHooks hooks;
        hooks.beforeFrame = [&fired, &last](int frame) {
            const Player& computer = *players[1];
            if (frame < last + 45 || computer.respawnTimer > 0 || computer.vy != 0)
                return;
            last = frame;
            const int side = fired % 2 == 0 ? -1 : 1;
            new Bullet(truncated(computer.x) + side * 4 * cellSize, truncated(computer.y), side < 0 ? 0 : 1,
                       0);
            ++fired;
        };
        playHeadlessMatch((folder / "level.map").string(), sides, seed, 1000, 900, hooks);
        ASSERT_GE(fired, 10) << "seed " << seed;
        EXPECT_EQ(matchStatistics.players[0].hits, 0) << "seed " << seed << ", " << fired << " bullets";
    }
}

// Two hard computers, each spawning beside a gun at either end of a floor walled in at both ends, the
// guns thirteen cells apart: from there each sees every bullet of the other in time to jump it, so they must
// close in to where a bullet fired at a jump meets its landing. Jumping each other's bullets from afar, they
// once went two minutes on it with no kill.
TEST_F(ComputerBulletTest, TwoHardComputersWithGunsAtEitherEndOfAFloorCloseInAndKill) {
    ScratchFolder folder;
    folder.write("level.map", textLevelFile(rowsFrom(19, {"#######s4            4s########",
                                                          "################################"})));
    const PlayerOptions sides[2] = {{Control::computer, Skill::hard}, {Control::computer, Skill::hard}};
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        const MatchFigures figures =
            playHeadlessMatch((folder / "level.map").string(), sides, seed, 1000, 2 * 60 * 60);
        EXPECT_GE(figures.deathFrames[0].size() + figures.deathFrames[1].size(), 6u) << "seed " << seed;
    }
}

} // namespace
