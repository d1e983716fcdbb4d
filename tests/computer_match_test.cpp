// Whole matches of the computer on every shipped level, headless: it kills a fighter who stands where
// only a weapon reaches (a ladder, a pad) or walks back to a corner each life, hard beats easy, easy
// still fights, two hard computers keep killing each other, and two normal computers both score and
// keep moving.
#include "headless_match.h"
#include "map/tilemap.h"
#include "statistics/match_statistics.h"
#include "test_support.h"
#include "trial_fighters.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr PlayerOptions still{Control::keyboard, Skill::normal};
constexpr PlayerOptions easy{Control::computer, Skill::easy};
constexpr PlayerOptions normal{Control::computer, Skill::normal};
constexpr PlayerOptions hard{Control::computer, Skill::hard};

constexpr int fps = 60;
// The match frames allowed: at the launcher's 60 frames a second, ten minutes of play.
constexpr int frameBound = 10 * 60 * fps;
constexpr int spotFrames = 3 * 60 * fps;
// Against a fighter out of every route's reach: a kill a minute, and never a minute without one.
constexpr int spotKills = 3;
constexpr int spotGapFrames = 60 * fps;
// Two hard computers keep killing each other: never this long with neither dying.
constexpr int duelFrames = 5 * 60 * fps;
constexpr int duelGapFrames = 60 * fps;
// Easy is slow, but never stands about with nothing pressed longer than this.
constexpr int easyIdleFrames = 5 * fps;

// Places where a fighter standing still (or walking back to it each life) is out of every route's
// reach: ladder cells' centres (arena's (10,3) sunk in a floor, reached only by a bomb dropped from the
// floor's edge beside the shaft; icepeak's (6,4), which only a shot from a jetpack's flight beside it
// reaches; castle's (25,4) and volcano's (23,3), where the ways to the places the weapon in hand hurts
// from pass another weapon's item), jump pads (arena's (1,18) throws the fighter up a shaft across a row
// the gun sweeps only now and then; factory's (7,13) and (25,13), whose throws lift it off the row the
// bullets fly along over and over, which must not be taken for jumps over them), a corner it walks back
// to, a spawn point by a wall (caves' (29,19), where the club's knock leaves it off every centre). Only a
// shot from a jump, a grenade's arc, a bomb or a blow from beside a centre reaches them.
struct Spot {
    int column;
    int row;
    bool returns; // walks back each life rather than being put there
};
const std::map<std::string, std::vector<Spot>> hardSpots = {
    {"arena", {{30, 18, false}, {1, 18, false}, {10, 12, false}, {10, 19, false}, {10, 3, false}}},
    {"castle", {{7, 4, false}, {25, 4, false}, {7, 10, false}}},
    {"caves", {{12, 18, false}, {12, 19, false}, {29, 19, false}}},
    {"factory", {{7, 5, false}, {19, 20, false}, {19, 16, false}, {7, 13, false}, {25, 13, false}}},
    {"icepeak", {{24, 5, false}, {6, 4, false}}},
    {"volcano", {{10, 3, false}, {23, 3, false}, {10, 7, false}, {5, 12, true}}},
};

class ComputerMatchTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        openTestScreen();
        clearWorld();
    }
    void TearDown() override { clearWorld(); }

    std::string levelPath() const { return std::string(GAME_DIR) + "/maps/" + GetParam() + ".map"; }

    MatchFigures play(PlayerOptions first, PlayerOptions second, uint32_t seed, int killLimit, int frames,
                      const MatchHooks& hooks = {}) {
        const PlayerOptions sides[2] = {first, second};
        const MatchFigures figures = playHeadlessMatch(levelPath(), sides, seed, killLimit, frames, hooks);
        // The figures as measured, for docs/computer.md.
        std::printf("%s seed %u: %d frames, score %d:%d, deaths %d:%d (by the level %d:%d), cells %d:%d\n",
                    GetParam().c_str(), seed, figures.frames, figures.score[0], figures.score[1],
                    figures.deaths[0], figures.deaths[1], figures.levelDeaths[0], figures.levelDeaths[1],
                    figures.cellsVisited[0], figures.cellsVisited[1]);
        return figures;
    }

    // Matches to 5 kills between a stronger and a weaker computer, the stronger one player 1 on odd seeds
    // and player 2 on even ones, so neither spawn order nor update order decides; the stronger one's wins.
    int strongerWins(PlayerOptions stronger, PlayerOptions weaker, int matches) {
        int wins = 0;
        for (uint32_t seed = 1; seed <= static_cast<uint32_t>(matches); ++seed) {
            const bool strongerFirst = seed % 2 == 1;
            const MatchFigures figures = play(strongerFirst ? stronger : weaker,
                                              strongerFirst ? weaker : stronger, seed, 5, frameBound);
            wins += figures.score[strongerFirst ? 0 : 1] > figures.score[strongerFirst ? 1 : 0];
        }
        return wins;
    }
};

TEST_P(ComputerMatchTest, HardComputerReachesTheKillLimitAgainstAFighterStandingStill) {
    const MatchFigures figures = play(still, hard, 1, 5, frameBound);
    EXPECT_TRUE(figures.reachedLimit);
    EXPECT_EQ(figures.score[1], 5);
}

TEST_P(ComputerMatchTest, HardComputerKillsAFighterWhereNoRouteReaches) {
    const auto found = hardSpots.find(GetParam());
    ASSERT_NE(found, hardSpots.end()) << "no hard spots listed for this level";
    for (const Spot& spot : found->second) {
        const int cell = spot.row * mapColumns + spot.column;
        for (uint32_t seed = 1; seed <= 2; ++seed) {
            const MatchHooks hooks = spot.returns ? returnToCell(0, cell, levelPath()) : stillAtSpot(0, cell);
            const MatchFigures figures = play(still, hard, seed, 1000000, spotFrames, hooks);
            // Every death of a fighter that stands there is the computer's doing, credited or not (a
            // bomb's blast leaves a fighter at full health to die uncredited).
            EXPECT_GE(figures.deaths[0], spotKills)
                << "(" << spot.column << "," << spot.row << ") seed " << seed;
            EXPECT_LT(longestBetween(figures, figures.deathFrames[0]), spotGapFrames)
                << "(" << spot.column << "," << spot.row << ") seed " << seed;
        }
    }
}

TEST_P(ComputerMatchTest, HardComputerWinsMostMatchesAgainstTheEasyOne) {
    EXPECT_GE(strongerWins(hard, easy, 5), 3);
}

TEST_P(ComputerMatchTest, EasyComputerMovesTakesWeaponsFiresAndKills) {
    const MatchFigures figures = play(still, easy, 3, 1000000, spotFrames);
    const PlayerStatistics& computer = matchStatistics.players[1];
    int weapons = 0;
    for (int item = 0; item < 4; ++item)
        weapons += computer.items[item];
    EXPECT_GE(weapons, 1);
    EXPECT_GE(computer.shots, 3);
    EXPECT_GE(figures.score[1], 1);
    EXPECT_LE(figures.longestIdle[1], easyIdleFrames);
}

// Both hard computers see a bullet along a row in time to jump it; from afar neither can hit the other
// (on caves with seed 1 they once stood eight cells apart trading bullets for good).
TEST_P(ComputerMatchTest, TwoHardComputersKeepKillingEachOther) {
    const MatchFigures figures = play(hard, hard, 1, 1000000, duelFrames);
    std::vector<int> deaths = figures.deathFrames[0];
    deaths.insert(deaths.end(), figures.deathFrames[1].begin(), figures.deathFrames[1].end());
    std::sort(deaths.begin(), deaths.end());
    EXPECT_LT(longestBetween(figures, deaths), duelGapFrames);
}

TEST_P(ComputerMatchTest, TwoNormalComputersBothScoreAndKeepMoving) {
    const MatchFigures figures = play(normal, normal, 11, 1000, 18000);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(figures.score[i], 1) << "player " << i + 1;
        EXPECT_GE(figures.cellsVisited[i], 10) << "player " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ComputerMatchTest, ::testing::ValuesIn(shippedLevelNames(GAME_DIR)),
                         [](const ::testing::TestParamInfo<std::string>& level) { return level.param; });

} // namespace
