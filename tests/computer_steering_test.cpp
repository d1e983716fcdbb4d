// How the computer steers where the move map has no move: thrown by a jump pad it steers its way off,
// its idle jump never lands in harm, and it keeps out of crushers, foreseen by their own motion.
#include "ai/computer.h"
#include "ai/dodge.h"
#include "ai/move_map.h"
#include "ai/route.h"
#include "ai/threats.h"
#include "entities/bomb.h"
#include "entities/crusher.h"
#include "entities/jump_pad.h"
#include "headless_match.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "players/player.h"
#include "test_support.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr PlayerOptions still{Control::keyboard, Skill::normal};
constexpr PlayerOptions easy{Control::computer, Skill::easy};
constexpr PlayerOptions hard{Control::computer, Skill::hard};

// Three seconds of play at the headless match's 60 frames a second.
constexpr int longestIdleAllowed = 180;

class ComputerSteeringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        clearWorld();
    }
    void TearDown() override { clearWorld(); }

    // A match on a level drawn as text, a still fighter against `computer`.
    MatchFigures playOn(const std::vector<std::string>& rows, PlayerOptions computer, uint32_t seed,
                        int frames, const std::function<void(int)>& beforeFrame = nullptr) {
        folder.write("level.map", textLevelFile(rows));
        const PlayerOptions sides[2] = {still, computer};
        MatchHooks hooks;
        hooks.beforeFrame = beforeFrame;
        return playHeadlessMatch((folder / "level.map").string(), sides, seed, 1000, frames, hooks);
    }

    ScratchFolder folder;
};

// Each fighter drops from its spawn point onto a jump pad at the bottom of a pit; ledges either side
// of the pad's column, 5 rows up, are the only places to land unhurt (a fall back to the floor beside
// the pad, from the top of a throw, kills).
const std::vector<std::string> padPits = rowsFrom(8, {
                                                         "        s               s",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "",
                                                         "     ### ###         ### ###",
                                                         "",
                                                         "",
                                                         "",
                                                         "        ^               ^",
                                                         "################################",
                                                     });

TEST_F(ComputerSteeringTest, AComputerThrownByAJumpPadSteersOffIt) {
    for (Skill skill : {Skill::easy, Skill::hard}) {
        const MatchFigures figures = playOn(padPits, {Control::computer, skill}, 1, 1800);
        EXPECT_LE(figures.longestIdle[1], longestIdleAllowed) << "skill " << static_cast<int>(skill);
        EXPECT_EQ(figures.levelDeaths[1], 0) << "skill " << static_cast<int>(skill);
    }
}

TEST_F(ComputerSteeringTest, TheEasyComputerOnArenaKeepsPressingPastItsFirstJumpPad) {
    // On arena, seed 5, the easy computer used to bounce on a pad from frame 498 to the end of the match.
    const PlayerOptions sides[2] = {hard, easy};
    const MatchFigures figures =
        playHeadlessMatch(std::string(GAME_DIR) + "/maps/arena.map", sides, 5, 1000, 2400);
    EXPECT_LE(figures.longestIdle[1], longestIdleAllowed);
}

// Two islands three cells wide in a pool of lava, out of each other's reach: a jump off either kills.
// The fighters start on either, or both on one.
const std::vector<std::string> lavaIslands = rowsFrom(18, {
                                                              "",
                                                              "      s                 s",
                                                              "MMMMM###MMMMMMMMMMMMMMM###MMMMMM",
                                                              "################################",
                                                          });

TEST_F(ComputerSteeringTest, ARestlessComputerNeverJumpsIntoHarmYetKeepsMoving) {
    for (Skill skill : {Skill::easy, Skill::hard}) {
        const MatchFigures figures = playOn(lavaIslands, {Control::computer, skill}, 2, 2400);
        EXPECT_EQ(figures.levelDeaths[1], 0) << "skill " << static_cast<int>(skill);
        EXPECT_LE(figures.longestIdle[1], 2 * longestIdleAllowed) << "skill " << static_cast<int>(skill);
    }
}

// A corridor under a ceiling with three crushers between the two spawn points, and the club beyond
// the crushers from either side.
const std::vector<std::string> crusherCorridor = rowsFrom(13, {
                                                                  "################################",
                                                                  "           v   v   v",
                                                                  "",
                                                                  "",
                                                                  "",
                                                                  "",
                                                                  "",
                                                                  " s     1                 1    s",
                                                                  "################################",
                                                              });

TEST_F(ComputerSteeringTest, TheHardComputerKeepsOutOfCrushersGoingEitherWay) {
    int crushed = 0;
    int kills = 0;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        const MatchFigures figures = playOn(crusherCorridor, hard, seed, 3600);
        crushed += figures.crusherDeaths[1];
        kills += figures.score[1];
    }
    EXPECT_EQ(crushed, 0);
    // And it did cross them: the still fighter was reached.
    EXPECT_GE(kills, 4);
}

TEST_F(ComputerSteeringTest, AMoveUnderWayIsGivenUpWhenABombWillBurstWhereItGoes) {
    // A long floor, a spawn point at either end.
    const std::vector<std::string> hall =
        rowsFrom(19, {"", " s                            s", "################################"});
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        int dropped = -1;
        const MatchFigures figures = playOn(hall, hard, seed, 400, [&dropped](int frame) {
            const Player& computer = *players[1];
            if (dropped >= 0 || std::fabs(computer.vx) < 1.5 || computer.respawnTimer > 0)
                return;
            // Running: a bomb appears five cells ahead, to burst half a second later.
            const int ahead = computer.vx > 0 ? 1 : -1;
            auto* bomb = new Bomb(truncated(computer.x) + ahead * 5 * cellSize, truncated(computer.y), 0);
            bomb->age = bombFuse - 30;
            dropped = frame;
        });
        ASSERT_GE(dropped, 0) << "seed " << seed;
        EXPECT_EQ(figures.deaths[1], 0) << "seed " << seed << ", bomb at frame " << dropped;
    }
}

TEST_F(ComputerSteeringTest, ACrushersForeseenMotionIsItsMotion) {
    // Two crushers of different shaft lengths, one starting partway down on its way up.
    loadTextLevel(rowsFrom(
        3, {"####################", "  v       v", "", "", "          #", "", "", "####################"}));
    std::vector<Crusher*> crushers = entitiesOf<Crusher>();
    ASSERT_EQ(crushers.size(), 2u);
    for (int i = 0; i < 30; ++i)
        crushers[1]->update();
    crushers[1]->direction = 0;
    std::vector<Crusher::Motion> foreseen;
    for (Crusher* crusher : crushers)
        foreseen.push_back({crusher->y, crusher->direction});
    int turns = 0;
    for (frameCounter = 7; frameCounter < 1500; ++frameCounter) {
        for (size_t i = 0; i < crushers.size(); ++i) {
            foreseen[i] = crushers[i]->foreseen(foreseen[i], frameCounter);
            const int32_t before = crushers[i]->direction;
            crushers[i]->update();
            turns += crushers[i]->direction != before;
            ASSERT_EQ(foreseen[i].y, crushers[i]->y) << "crusher " << i << ", frame " << frameCounter;
            ASSERT_EQ(foreseen[i].direction, crushers[i]->direction)
                << "crusher " << i << ", frame " << frameCounter;
        }
    }
    EXPECT_GE(turns, 6); // both met floor and ceiling more than once
}

TEST_F(ComputerSteeringTest, ACrusherIsForeseenDeadlyWhereAndWhenItKillsGoingEitherWay) {
    loadTextLevel(rowsFrom(9, {"################################", "          v", "", "", "", "", "", "", "",
                               "################################"}));
    Crusher* crusher = entitiesOf<Crusher>()[0];
    const int column = 10;
    // Whether the block at height `blockY` kills a fighter anywhere up to `spread` pixels from the
    // centre of the column's cell in `row`.
    auto killsNear = [&](int32_t blockY, int row, int spread) {
        for (int dy = -spread; dy <= spread; ++dy)
            if (crusher->crushes(blockY, cellX(column), cellY(row) + dy))
                return true;
        return false;
    };
    // From several points of its way down and up.
    frameCounter = 0;
    for (int start : {0, 200, 450, 700, 950}) {
        for (; frameCounter < start; ++frameCounter)
            crusher->update();
        const HarmTimes times = foreseeHarm(0, 0);
        const std::vector<Harm> now = readThreats(0, 0);
        std::vector<int32_t> blockY;
        Crusher::Motion motion{crusher->y, crusher->direction};
        for (int update = 0; update < foreseenUpdates; ++update) {
            motion = crusher->foreseen(motion, frameCounter + update);
            blockY.push_back(motion.y);
        }
        int deadlyUpdates = 0;
        for (int update = 0; update < foreseenUpdates; ++update)
            for (int row = 10; row < 18; ++row) {
                const int cell = row * mapColumns + column;
                const std::string where = "start " + std::to_string(start) + ", update " +
                                          std::to_string(update) + ", row " + std::to_string(row);
                if (killsNear(blockY[update], row, 9)) {
                    ++deadlyUpdates;
                    ASSERT_TRUE(times.deadlyDuring(cell, update, update)) << where;
                    if (update < 60) {
                        EXPECT_EQ(now[cell], Harm::deadly) << where;
                    }
                }
                // Marked only within a few updates and pixels of a kill, or in the shaft above the block.
                if (times.deadlyDuring(cell, update, update)) {
                    bool near = false;
                    for (int k = std::max(0, update - 8); k <= std::min(update + 8, foreseenUpdates - 1); ++k)
                        near = near || killsNear(blockY[k], row, 14) || cellY(row) < blockY[k];
                    EXPECT_TRUE(near) << where;
                }
            }
        EXPECT_GT(deadlyUpdates, 0) << "start " << start;
        // The cells beside the column are never marked.
        for (int row = 10; row < 18; ++row)
            for (int side : {-1, 1})
                EXPECT_FALSE(times.deadlyDuring(row * mapColumns + column + side, 0, foreseenUpdates));
    }
}

TEST_F(ComputerSteeringTest, ARouteIsChargedForACrusherWhereAndWhenItsMovesPassIt) {
    // A floor under a crusher at column 10; a fighter stands on row 20.
    loadTextLevel(rowsFrom(13, {"################################", "          v", "", "", "", "", "", "",
                                "################################"}));
    const MoveMap map = buildMoveMap();
    const int from = 20 * mapColumns + 8;
    const int to = 20 * mapColumns + 12;
    int32_t walk = -1;
    for (int32_t m = map.firstMove[from]; m < map.firstMove[from + 1]; ++m)
        if (map.moves[m].to == to && map.moves[m].gear == MoveGear::none && map.moves[m].jumpFrames == 0)
            walk = m;
    ASSERT_GE(walk, 0);
    int underCrusher = -1; // the frame the walk's centre enters column 10
    for (int32_t p = map.firstPassage[walk]; p < map.firstPassage[walk + 1]; ++p)
        if (map.passages[p].cell == 20 * mapColumns + 10)
            underCrusher = map.passages[p].frame;
    ASSERT_GT(underCrusher, 0);
    const std::vector<Harm> none(mapCells, Harm::none);
    const Routes clear = planRoutes(map, from, MoveGear::none, none, 2000);
    // Low in its column, about to turn at the floor: deadly on row 20 for the next few seconds.
    Crusher* crusher = entitiesOf<Crusher>()[0];
    crusher->y = 424;
    crusher->direction = 1;
    frameCounter = 0;
    const HarmTimes times = foreseeHarm(0, 0);
    EXPECT_TRUE(passesHarm(map, walk, times, 0));
    // Begun later, when the block has risen again, or followed from past the column, it is safe.
    EXPECT_FALSE(passesHarm(map, walk, times, 150));
    EXPECT_FALSE(passesHarm(map, walk, times, 0, underCrusher + 24));
    // The route across no longer walks straight under the block: it waits until the block has risen.
    const Routes crushed = planRoutes(map, from, MoveGear::none, none, 2000, &times);
    EXPECT_LT(clear.cost[to], 100);
    EXPECT_GT(crushed.cost[to], clear.cost[to] + 50);
    EXPECT_LT(crushed.cost[to], 2000);
    const Move& first = map.moves[crushed.firstMove[to]];
    EXPECT_FALSE(passesHarm(map, crushed.firstMove[to], times, crushed.cost[to] - first.frames));
    // The cells on this side cost what they did.
    EXPECT_EQ(crushed.cost[20 * mapColumns + 6], clear.cost[20 * mapColumns + 6]);
}

// A platform with a jump pad at its left end over a pool of lava; the gun lies on a ledge that only
// the pad's throw reaches. The other fighter is shut in a box at the top right.
const std::vector<std::string> padOverLava = rowsFrom(1, {
                                                             "                         ###",
                                                             "                         #s#",
                                                             "                         ###",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "   u",
                                                             "#######",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "        ^  s",
                                                             "       ##########",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "MMMMMMM",
                                                             "################################",
                                                         });

TEST_F(ComputerSteeringTest, ARouteOverAJumpPadWaitsWhileThePadRests) {
    for (Skill skill : {Skill::easy, Skill::hard}) {
        folder.write("level.map", textLevelFile(padOverLava));
        const PlayerOptions sides[2] = {still, {Control::computer, skill}};
        MatchHooks hooks;
        hooks.started = [] {
            // The computer beside the pad, which has just thrown: a walk over it now goes on into the lava.
            players[0]->x = cellX(26);
            players[0]->y = cellY(2);
            players[1]->x = cellX(11);
            players[1]->y = cellY(15);
            players[1]->facing = 1;
            for (JumpPad* pad : entitiesOf<JumpPad>())
                pad->age = 70;
        };
        const MatchFigures figures =
            playHeadlessMatch((folder / "level.map").string(), sides, 1, 1000, 900, hooks);
        EXPECT_EQ(figures.levelDeaths[1], 0) << "skill " << static_cast<int>(skill);
        // The gun was taken off the ledge.
        EXPECT_EQ(tileMap.item[8 * mapColumns + 3], 0) << "skill " << static_cast<int>(skill);
    }
}

TEST_F(ComputerSteeringTest, ARouteNeverTakesAShunnedMove) {
    // A floor with a step up at column 13; a fighter stands on row 20.
    loadTextLevel(rowsFrom(17, {"", "", "", ".............#", "################################"}));
    const MoveMap map = buildMoveMap();
    const int from = 20 * mapColumns + 8;
    const int to = 20 * mapColumns + 11;
    const std::vector<Harm> none(mapCells, Harm::none);
    const Routes clear = planRoutes(map, from, MoveGear::none, none, 2000);
    ASSERT_GE(clear.firstMove[to], 0);
    std::vector<int32_t> shunned{clear.firstMove[to]};
    const Routes around = planRoutes(map, from, MoveGear::none, none, 2000, nullptr, nullptr, &shunned);
    // Another way there, dearer than the shunned one, starting with another move.
    ASSERT_GE(around.firstMove[to], 0);
    EXPECT_NE(around.firstMove[to], clear.firstMove[to]);
    EXPECT_GE(around.cost[to], clear.cost[to]);
    // With every move from the start shunned, nothing is reached.
    shunned.clear();
    for (int32_t m = map.firstMove[from]; m < map.firstMove[from + 1]; ++m)
        shunned.push_back(m);
    const Routes stuck = planRoutes(map, from, MoveGear::none, none, 2000, nullptr, nullptr, &shunned);
    EXPECT_LT(stuck.cost[to], 0);
    EXPECT_EQ(stuck.cost[from], 0);
}

TEST_F(ComputerSteeringTest, ARouteNotesWhetherItPassesAMarkedCellOnTheWay) {
    // A floor with a fighter at column 8; column 13 is marked from top to bottom (another weapon's item
    // in every cell of it, say), so every way to the right passes it, walked or jumped over; column 20
    // bears another mark, which only the ways past it gather.
    loadTextLevel(rowsFrom(20, {"", "################################"}));
    const MoveMap map = buildMoveMap();
    const int from = 20 * mapColumns + 8;
    const std::vector<Harm> none(mapCells, Harm::none);
    std::vector<uint8_t> marks(mapCells, 0);
    for (int row = 0; row < mapRows; ++row) {
        marks[row * mapColumns + 13] = 4;
        marks[row * mapColumns + 20] = 1;
    }
    const Routes routes =
        planRoutes(map, from, MoveGear::none, none, 3000, nullptr, nullptr, nullptr, &marks);
    const Routes unmarked = planRoutes(map, from, MoveGear::none, none, 3000);
    for (int column : {2, 7, 9, 12, 13, 14, 20, 21, 29}) {
        const int cell = 20 * mapColumns + column;
        ASSERT_GE(routes.cost[cell], 0) << column;
        // A route ending on a marked cell has not passed it.
        EXPECT_EQ(routes.crosses[cell], (column > 13 ? 4 : 0) | (column > 20 ? 1 : 0)) << column;
        EXPECT_EQ(unmarked.crosses[cell], 0) << column;
        // Passing a mark costs; ending on one does not.
        if (column > 13)
            EXPECT_GT(routes.cost[cell], unmarked.cost[cell]) << column;
        else
            EXPECT_EQ(routes.cost[cell], unmarked.cost[cell]) << column;
    }
}

// Ending on a deadly cell costs more than walking anywhere else in reach, so no place worth going to is
// reached through one; a hazard cell costs a little, less than a deadly one.
TEST_F(ComputerSteeringTest, ARouteIntoADeadlyCellCostsMoreThanAnyWalkAndAHazardALittle) {
    loadTextLevel(rowsFrom(20, {"", "################################"}));
    const MoveMap map = buildMoveMap();
    const int from = 20 * mapColumns + 8;
    const int deadly = 20 * mapColumns + 11;
    const int hazard = 20 * mapColumns + 5;
    const std::vector<Harm> none(mapCells, Harm::none);
    std::vector<Harm> harm = none;
    harm[deadly] = Harm::deadly;
    harm[hazard] = Harm::hazard;
    const Routes clear = planRoutes(map, from, MoveGear::none, none, 3000);
    const Routes harmed = planRoutes(map, from, MoveGear::none, harm, 3000);
    int dearestWalk = 0;
    for (int column = 0; column < mapColumns; ++column)
        dearestWalk = std::max(dearestWalk, clear.cost[20 * mapColumns + column]);
    ASSERT_GT(dearestWalk, 0);
    ASSERT_GE(clear.cost[deadly], 0);
    ASSERT_GE(clear.cost[hazard], 0);
    EXPECT_GT(harmed.cost[deadly] - clear.cost[deadly], dearestWalk);
    EXPECT_GT(harmed.cost[hazard], clear.cost[hazard]);
    EXPECT_LT(harmed.cost[hazard] - clear.cost[hazard], harmed.cost[deadly] - clear.cost[deadly]);
}

TEST_F(ComputerSteeringTest,
       ItRunsFromUnderAFighterThatFallsOrIsCloseAboveButNotOneKeepingStillHigherOrOnALadder) {
    // A floor on row 16, and a ladder's cell at column 7 of row 14.
    loadTextLevel(rowsFrom(12, {"", "", ".......H", "", "##############"}));
    Player& self = addPlayer(cellX(6), cellY(15));
    auto look = [](double x, double y) {
        SeenFighter seen;
        seen.inPlay = true;
        seen.x = x;
        seen.y = y;
        return seen;
    };
    struct Case {
        const char* name;
        double x, y, yBefore;
        bool runs;
    };
    const Case cases[] = {
        {"still, three rows up (on a ladder or a ledge)", self.x + 3, self.y - 60, self.y - 60, false},
        {"falling, three rows up", self.x + 3, self.y - 60, self.y - 61, true},
        {"rising, three rows up", self.x + 3, self.y - 60, self.y - 58, false},
        {"still, a row and a half up", self.x - 3, self.y - 30, self.y - 30, true},
        {"still, a row up, hanging on a ladder", self.x + 12, self.y - 20, self.y - 20, false},
        {"falling, a row up, off a ladder", self.x + 12, self.y - 20, self.y - 21, true},
        {"falling, three rows up and a cell across", self.x + 20, self.y - 60, self.y - 61, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(underFoot(self, look(c.x, c.y), look(c.x, c.yBefore)), c.runs) << c.name;
}

} // namespace
