// The move map against the game: small levels whose answers are known, and every move of every
// shipped level played back with the real player update.
#include "ai/move_map.h"
#include "ai/move_trace.h"
#include "ai/world_sandbox.h"
#include "entities/entity.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "players/movement.h"
#include "players/player.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

int cellAt(int column, int row) {
    return row * mapColumns + column;
}

std::string named(int cell) {
    return cell < 0
               ? "death"
               : "(" + std::to_string(cell % mapColumns) + ", " + std::to_string(cell / mapColumns) + ")";
}

std::vector<Move> movesFrom(const MoveMap& map, int cell, MoveGear gear) {
    std::vector<Move> found;
    for (int32_t i = map.firstMove[cell]; i < map.firstMove[cell + 1]; ++i)
        if (map.moves[i].gear == gear)
            found.push_back(map.moves[i]);
    return found;
}

// The live moves from `from` with `gear` that end in `row`.
std::vector<Move> movesToRow(const MoveMap& map, int from, MoveGear gear, int row) {
    std::vector<Move> found;
    for (const Move& move : movesFrom(map, from, gear))
        if (move.to >= 0 && move.to / mapColumns == row)
            found.push_back(move);
    return found;
}

bool diesGoing(const MoveMap& map, int from, MoveGear gear, int direction) {
    for (const Move& move : movesFrom(map, from, gear))
        if (move.to == -1 && move.direction == direction)
            return true;
    return false;
}

class MoveMapTest : public ::testing::Test {
  protected:
    void SetUp() override { clearWorld(); }
    void TearDown() override { clearWorld(); }
};

// A one-cell gap down to the bottom of the screen: walking into it kills, a running jump clears it.
TEST_F(MoveMapTest, ARunningJumpClearsAGapThatWalkingFallsInto) {
    loadTextLevel(rowsFrom(20, {"", "###############.################"}));
    const MoveMap map = buildMoveMap();
    const int edge = cellAt(14, 20);
    EXPECT_TRUE(diesGoing(map, edge, MoveGear::none, 1));
    bool crossed = false;
    for (const Move& move : movesToRow(map, edge, MoveGear::none, 20))
        if (move.to % mapColumns > 15) {
            crossed = true;
            EXPECT_EQ(move.direction, 1);
            EXPECT_EQ(move.jumpFrames, 1) << "to " << named(move.to);
        }
    EXPECT_TRUE(crossed) << "no move across the gap";
    EXPECT_FALSE(map.standing[cellAt(15, 20)]);
}

// A ledge 11 rows above the floor, one 10 rows above it, and a parachute lying at the higher edge: the
// map is built on the level without its items, so it must not count on that parachute.
TEST_F(MoveMapTest, DeadlyDropsAreDeathsUnlessTheFighterCarriesAParachute) {
    std::vector<std::string> rows(24, "");
    rows[10] = "      p";
    rows[11] = "######";
    rows[12] = "                          ######";
    rows[22] = "################################";
    rows[23] = "################################";
    loadTextLevel(rows);
    const MoveMap map = buildMoveMap();
    const int high = cellAt(5, 10);
    const int low = cellAt(26, 11);
    struct Case {
        const char* what;
        int from;
        MoveGear gear;
        int direction;
        bool dies; // every way down to the floor dies, or some way lives
    };
    const Case cases[] = {
        {"11 rows on foot", high, MoveGear::none, 1, true},
        {"11 rows with a parachute", high, MoveGear::parachute, 1, false},
        {"10 rows on foot", low, MoveGear::none, -1, false},
    };
    for (int column = 0; column <= 5; ++column)
        EXPECT_TRUE(movesToRow(map, cellAt(column, 10), MoveGear::none, 21).empty())
            << "from column " << column;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.dies) {
            EXPECT_TRUE(diesGoing(map, c.from, c.gear, c.direction));
        }
        EXPECT_EQ(movesToRow(map, c.from, c.gear, 21).empty(), c.dies);
    }
}

// A ladder from the floor up to a ledge: one frame of jump climbs it, at 2 pixels a frame.
TEST_F(MoveMapTest, OneFrameOfJumpClimbsALadderToItsTop) {
    std::vector<std::string> rows(24, "");
    for (int row = 14; row <= 20; ++row)
        rows[row] = "          H";
    rows[15] = "          H##########";
    rows[21] = "################################";
    loadTextLevel(rows);
    const MoveMap map = buildMoveMap();
    const std::vector<Move> up = movesToRow(map, cellAt(10, 20), MoveGear::none, 14);
    ASSERT_FALSE(up.empty());
    const auto climb =
        std::find_if(up.begin(), up.end(), [](const Move& m) { return m.to == cellAt(10, 14); });
    ASSERT_NE(climb, up.end());
    EXPECT_EQ(climb->direction, 0);
    EXPECT_EQ(climb->jumpFrames, 1);
    EXPECT_GE(climb->frames, 6 * 20 / 2) << "six rows at two pixels a frame";
}

// A shelf eight rows above the floor is out of a jump's reach; a fighter that runs over a jump pad
// before it is thrown up past the shelf's edge and on over it, and a jetpack flies there.
TEST_F(MoveMapTest, APadThrowAndAJetpackReachAShelfThatJumpsCannot) {
    std::vector<std::string> rows(24, "");
    rows[13] = "             ######";
    rows[20] = "          ^                  ";
    rows[21] = "################################";
    loadTextLevel(rows);
    const MoveMap map = buildMoveMap();
    const int beside = cellAt(9, 20);
    const int far = cellAt(20, 20);
    EXPECT_FALSE(map.standing[cellAt(10, 20)]) << "the pad throws whoever stands on it";
    EXPECT_FALSE(movesToRow(map, beside, MoveGear::none, 12).empty()) << "by the pad";
    EXPECT_TRUE(movesToRow(map, far, MoveGear::none, 12).empty()) << "a jump from the far floor";
    EXPECT_TRUE(movesToRow(map, far, MoveGear::parachute, 12).empty());
    const std::vector<Move> flights = movesToRow(map, far, MoveGear::jetpack, 12);
    ASSERT_FALSE(flights.empty()) << "a jetpack flight from the far floor";
    for (const Move& flight : flights)
        EXPECT_GT(flight.jumpFrames, 1);
}

// A move played on from the one before it ends and passes exactly as when played alone: one whose inputs
// are over inside the beginning the two share comes to rest there, one after a death goes on without
// the debris, one goes on from where the one before came to rest. (The jump pads' rest is checked by
// the shipped levels' fingerprints.)
TEST_F(MoveMapTest, AMovePlayedOnFromTheOneBeforeItEndsAsWhenPlayedAlone) {
    std::vector<std::string> rows(24, "");
    rows[20] = "                M";
    rows[21] = "################################";
    loadTextLevel(rows);
    auto walk = [](int direction, int hold, int jumpFrom, int jumpFrames) {
        Move move{};
        move.from = static_cast<int16_t>(cellAt(12, 20));
        move.direction = static_cast<int8_t>(direction);
        move.holdFrames = static_cast<int16_t>(hold);
        move.jumpFrom = static_cast<int16_t>(jumpFrom);
        move.jumpFrames = static_cast<int16_t>(jumpFrames);
        return move;
    };
    struct Case {
        const char* what;
        Move before;
        Move move;
    };
    const Case cases[] = {
        {"at rest inside the shared beginning", walk(1, 2, 30, 1), walk(1, 2, 0, 0)},
        {"after a death", walk(1, 40, 0, 0), walk(1, 4, 0, 0)},
        {"on from where the one before came to rest", walk(-1, 12, 0, 0), walk(-1, 12, 60, 1)},
    };
    WorldSandbox sandbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveTracer alone(sandbox);
        const MoveTrace expected = alone.trace(c.move, 0);
        const std::vector<int16_t> cells = alone.cells();
        MoveTracer tracer(sandbox);
        tracer.trace(c.before, 0);
        const MoveTrace found = tracer.trace(c.move, 0);
        EXPECT_EQ(found.to, expected.to);
        EXPECT_EQ(found.frames, expected.frames);
        EXPECT_EQ(found.endX, expected.endX);
        EXPECT_EQ(found.endY, expected.endY);
        EXPECT_EQ(found.longestFall, expected.longestFall);
        EXPECT_EQ(tracer.cells(), cells);
    }
}

// A move whose inputs end with the fighter as an earlier move's left it (but for its stride and fuel)
// ends and passes exactly as when played alone, later by the frames its inputs lasted longer: a walk
// pressed against a wall, and a jetpack's thrust held under a ceiling.
TEST_F(MoveMapTest, AMoveWhoseInputsEndAsAnEarlierOnesEndsAsWhenPlayedAlone) {
    std::vector<std::string> rows(24, "");
    rows[18] = "                     #";
    rows[20] = "        #";
    rows[21] = "################################";
    loadTextLevel(rows);
    auto move = [](int column, MoveGear gear, int direction, int hold, int jumpFrames) {
        Move made{};
        made.from = static_cast<int16_t>(cellAt(column, 20));
        made.gear = gear;
        made.direction = static_cast<int8_t>(direction);
        made.holdFrames = static_cast<int16_t>(hold);
        made.jumpFrames = static_cast<int16_t>(jumpFrames);
        return made;
    };
    struct Case {
        const char* what;
        Move before;
        Move move;
    };
    const Case cases[] = {
        {"against a wall", move(10, MoveGear::none, -1, 30, 0), move(10, MoveGear::none, -1, 45, 0)},
        {"under a ceiling", move(21, MoveGear::jetpack, 0, 0, 20), move(21, MoveGear::jetpack, 0, 0, 36)},
    };
    WorldSandbox sandbox;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveTracer alone(sandbox);
        const MoveTrace expected = alone.trace(c.move, 0);
        const std::vector<int16_t> cells = alone.cells();
        MoveTracer tracer(sandbox);
        const MoveTrace earlier = tracer.trace(c.before, 0);
        const MoveTrace found = tracer.trace(c.move, 0);
        EXPECT_EQ(found.to, earlier.to);
        EXPECT_EQ(found.frames - earlier.frames,
                  c.move.holdFrames + c.move.jumpFrames - c.before.holdFrames - c.before.jumpFrames);
        EXPECT_EQ(found.to, expected.to);
        EXPECT_EQ(found.frames, expected.frames);
        EXPECT_EQ(found.endX, expected.endX);
        EXPECT_EQ(found.endY, expected.endY);
        EXPECT_EQ(found.longestFall, expected.longestFall);
        EXPECT_EQ(tracer.cells(), cells);
    }
}

// A walk or jump played again with a parachute, on from the walk's own state before its fall passes the
// opening point, ends and passes exactly as when played alone with one; and the tracer still plays the
// next walk on from the first, not from the parachute's states. From a ledge 11 rows up (a death on
// foot, not with a parachute) and 5 rows up (the parachute opens on the way).
TEST_F(MoveMapTest, AMovePlayedAgainWithAParachuteEndsAsWhenPlayedAloneWithOne) {
    std::vector<std::string> rows(24, "");
    rows[11] = "######";
    rows[16] = "                          ######";
    rows[22] = "################################";
    rows[23] = "################################";
    loadTextLevel(rows);
    auto walk = [](int column, int row, int direction, int hold, int jumpFrom, MoveGear gear) {
        Move move{};
        move.from = static_cast<int16_t>(cellAt(column, row));
        move.gear = gear;
        move.direction = static_cast<int8_t>(direction);
        move.holdFrames = static_cast<int16_t>(hold);
        move.jumpFrom = static_cast<int16_t>(jumpFrom);
        move.jumpFrames = static_cast<int16_t>(jumpFrom > 0 ? 1 : 0);
        return move;
    };
    struct Case {
        const char* what;
        Move first;
        Move next; // shares the first's inputs up to its late jump
    };
    const Case cases[] = {
        {"11 rows", walk(5, 10, 1, 12, 0, MoveGear::none), walk(5, 10, 1, 12, 150, MoveGear::none)},
        {"5 rows", walk(26, 15, -1, 12, 0, MoveGear::none), walk(26, 15, -1, 12, 150, MoveGear::none)},
    };
    WorldSandbox sandbox;
    auto same = [](const MoveTrace& found, const MoveTrace& expected) {
        EXPECT_EQ(found.to, expected.to);
        EXPECT_EQ(found.frames, expected.frames);
        EXPECT_EQ(found.endX, expected.endX);
        EXPECT_EQ(found.endY, expected.endY);
        EXPECT_EQ(found.longestFall, expected.longestFall);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Move withParachute = c.first;
        withParachute.gear = MoveGear::parachute;
        MoveTracer alone(sandbox);
        const MoveTrace expected = alone.trace(withParachute, 0);
        const std::vector<int16_t> cells = alone.cells();
        const MoveTrace expectedNext = alone.trace(c.next, 0);
        const std::vector<int16_t> nextCells = alone.cells();

        MoveTracer tracer(sandbox);
        const MoveTrace onFoot = tracer.trace(c.first, 0);
        ASSERT_GT(onFoot.longestFall, parachuteOpensAfter);
        same(tracer.traceWithParachute(), expected);
        EXPECT_EQ(tracer.cells(), cells);
        same(tracer.trace(c.next, 0), expectedNext);
        EXPECT_EQ(tracer.cells(), nextCells);
    }
    // On foot the high ledge kills, with a parachute it does not.
    MoveTracer tracer(sandbox);
    EXPECT_EQ(tracer.trace(cases[0].first, 0).to, moveDied);
    EXPECT_GE(tracer.traceWithParachute().to, 0);
}

// Plays a move from the centre of its cell (moved by `offset`) on the sandbox's fighter, the match's
// way: entities first, then the player with the move's inputs. Stops after `frames` updates, at the
// first harm, or, with `untilStill`, once the inputs are over and the fighter has not moved for
// `stillFrames` updates.
struct Played {
    int harmedAt; // the update (1-based) that harmed the fighter, 0 when none did
    double x, y, vy;
};

constexpr int stillFrames = 60;

// With `cells`, the cell the fighter's centre is in after each update is added there.
Played play(WorldSandbox& sandbox, const Move& move, double offset, int frames, bool untilStill,
            std::vector<int>* cells = nullptr) {
    sandbox.resetEntities();
    Player& fighter = sandbox.fighter();
    fighter.health = fullHealth;
    fighter.respawnTimer = 0;
    fighter.fallDistance = 0;
    fighter.runFrame = 0;
    fighter.facing = move.direction < 0 ? 1 : 0;
    fighter.gear = move.gear == MoveGear::parachute ? gearParachute
                   : move.gear == MoveGear::jetpack ? gearJetpack
                                                    : gearNone;
    fighter.gearCharge = move.gear == MoveGear::parachute ? parachuteFolded : 500;
    fighter.x = cellX(move.from % mapColumns) + offset;
    fighter.y = cellY(move.from / mapColumns);
    fighter.vx = fighter.vy = fighter.pushVx = 0;
    const int inputs = std::max(move.holdFrames, static_cast<int16_t>(move.jumpFrom + move.jumpFrames));
    int still = 0;
    for (int frame = 0; frame < frames; ++frame) {
        const double x = fighter.x;
        const double y = fighter.y;
        const PlayerCommand command = moveCommand(move, frame);
        updateAll();
        updatePlayer(fighter, command.left, command.right, command.jump, command.fire);
        if (fighter.respawnTimer > 0 || fighter.health < fullHealth)
            return {frame + 1, fighter.x, fighter.y, fighter.vy};
        if (cells)
            cells->push_back(truncated(fighter.y / 20 - 1) * mapColumns + truncated(fighter.x / 20));
        still = frame >= inputs && fighter.y == y && std::fabs(fighter.x - x) < 1e-3 ? still + 1 : 0;
        if (untilStill && still == stillFrames)
            break;
    }
    return {0, fighter.x, fighter.y, fighter.vy};
}

int cellOf(const Played& played) {
    return truncated(played.y / 20 - 1) * mapColumns + truncated(played.x / 20);
}

// Longer than any move may take.
constexpr int longestPlay = 1000;

// A fighter left on a jump pad with nothing pressed: in an open shaft it bounces until the play's end,
// which the tracer tells after a few bounces without playing the rest; where something within or just
// beyond a bounce's reach stops it, holds it, harms it or throws it, the play ends exactly as the game
// plays it.
TEST_F(MoveMapTest, AFighterLeftOnAJumpPadEndsAsTheGamePlaysIt) {
    struct Case {
        const char* what;
        int row;         // where something stands in the pad's column, 0 for nothing
        const char* put; // what stands there
        int to;          // how the play ends: moveNoRest, moveDied, or the cell where it comes to rest
    };
    // The pad at (10, 20) throws a fighter's centre up to y 175 to 185 (rows 7 and 8).
    const Case cases[] = {
        {"an open shaft", 0, "", moveNoRest},
        {"a ladder on the way (it holds the fighter)", 12, "H", cellAt(10, 12)},
        {"a hazard on the way", 12, "~", moveDied},
        // The first bounce starts on the pad's centre and rises to y 185; those after it start where the
        // fall comes into reach, higher, and rise to 177 or 175.
        {"a hazard only the later, higher bounces reach", 7, "~", moveDied},
        {"a ceiling the head meets at the top", 7, "#", moveNoRest},
        {"a low ceiling (back before the pad is ready)", 17, "#", cellAt(10, 20)},
        {"a ladder beside the column", 12, " H", moveNoRest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows(24, "");
        rows[20] = "          ^";
        rows[21] = "################################";
        if (c.row > 0)
            rows[c.row] = std::string(10, ' ') + c.put;
        loadTextLevel(rows);
        WorldSandbox sandbox;
        Move still{};
        still.from = static_cast<int16_t>(cellAt(10, 20));
        MoveTracer tracer(sandbox);
        const MoveTrace found = tracer.trace(still, 0);
        EXPECT_EQ(found.to, c.to);
        const Played played =
            play(sandbox, still, 0, found.to == moveNoRest ? maxMoveFrames : found.frames, false);
        if (found.to == moveDied) {
            EXPECT_EQ(played.harmedAt, found.frames);
            continue;
        }
        EXPECT_EQ(played.harmedAt, 0);
        if (found.to == moveNoRest) {
            EXPECT_NE(played.vy, 0) << "still in the air after the play's " << maxMoveFrames << " updates";
        } else {
            EXPECT_EQ(played.x, found.endX);
            EXPECT_EQ(played.y, found.endY);
        }
        if (c.row == 0) {
            EXPECT_LT(tracer.cells().size(), static_cast<size_t>(maxMoveFrames))
                << "the bounces left unplayed";
        }
    }
}

// A bounce proved endless in one play ends the next play like it, from another start, at its first throw
// where a fall comes into the pad's reach, with the same end as the game's own play.
TEST_F(MoveMapTest, ABounceProvedEndlessEndsTheNextPlayOnAJumpPadSooner) {
    std::vector<std::string> rows(24, "");
    rows[20] = "          ^";
    rows[21] = "################################";
    loadTextLevel(rows);
    WorldSandbox sandbox;
    Move still{};
    still.from = static_cast<int16_t>(cellAt(10, 20));
    MoveTracer tracer(sandbox);
    ASSERT_EQ(tracer.trace(still, 0).to, moveNoRest);
    const size_t firstPlayed = tracer.cells().size();
    EXPECT_EQ(tracer.trace(still, 1.0).to, moveNoRest);
    EXPECT_LT(tracer.cells().size() + 50, firstPlayed) << "a whole bounce less";
    const Played played = play(sandbox, still, 1.0, maxMoveFrames, false);
    EXPECT_EQ(played.harmedAt, 0);
    EXPECT_NE(played.vy, 0) << "still in the air after the play's " << maxMoveFrames << " updates";
}

// Every move ends where and when the map says, from the centre; and ends the same way from a pixel to
// either side. Gives the first few disagreements.
std::string disagreements(const MoveMap& map) {
    std::ostringstream out;
    int count = 0;
    WorldSandbox sandbox;
    for (size_t index = 0; index < map.moves.size(); ++index) {
        const Move& move = map.moves[index];
        std::ostringstream wrong;
        if (!map.standing[move.from] || (move.to >= 0 && !map.standing[move.to]))
            wrong << " starts or ends off a standing cell;";
        std::vector<int> cells{move.from};
        const Played exact = play(sandbox, move, 0, move.frames, false, &cells);
        // The passages name the cell of every update: each holds from its frame to the next one's.
        std::vector<int> passed;
        for (int32_t p = map.firstPassage[index]; p < map.firstPassage[index + 1]; ++p) {
            const int end = move.to < 0 ? move.frames : move.frames + 1; // a death's last update is not
            const int until = p + 1 < map.firstPassage[index + 1] ? map.passages[p + 1].frame : end;
            passed.insert(passed.end(), std::max(0, until - map.passages[p].frame), map.passages[p].cell);
        }
        if (passed != cells)
            wrong << " passes other cells than its passages say;";
        if (move.to < 0 && exact.harmedAt != move.frames)
            wrong << " harmed at update " << exact.harmedAt << ", not " << move.frames << ";";
        if (move.to >= 0) {
            if (exact.harmedAt != 0 || exact.x != move.endX || exact.y != move.endY || exact.vy != 0)
                wrong << " after " << move.frames << " updates at (" << exact.x << ", " << exact.y << ") vy "
                      << exact.vy << " harmed " << exact.harmedAt << ";";
            const Played settled = play(sandbox, move, 0, longestPlay, true);
            if (settled.harmedAt != 0 || cellOf(settled) != move.to)
                wrong << " does not stay in " << named(move.to) << ";";
        }
        for (double offset : {-1.0, 1.0}) {
            const Played beside = play(sandbox, move, offset, longestPlay, true);
            if ((move.to < 0) != (beside.harmedAt != 0) || (move.to >= 0 && cellOf(beside) != move.to))
                wrong << " from " << offset << " px ends in "
                      << (beside.harmedAt ? "death" : named(cellOf(beside))) << ";";
        }
        if (!wrong.str().empty() && count++ < 5)
            out << named(move.from) << " -> " << named(move.to) << " gear " << int(move.gear) << " dir "
                << int(move.direction) << " hold " << move.holdFrom << ".." << move.holdFrames << " jump "
                << move.jumpFrom << "+" << move.jumpFrames << ":" << wrong.str() << "\n";
    }
    if (count > 5)
        out << "... " << count << " moves disagree\n";
    return out.str();
}

TEST_F(MoveMapTest, EveryMoveOfEveryShippedLevelPlaysBackAsTheMapSays) {
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GAME_DIR) / "maps")) {
        SCOPED_TRACE(entry.path().filename().string());
        clearWorld();
        ASSERT_TRUE(loadMap(entry.path().c_str()));
        startLevel();
        const MoveMap map = buildMoveMap();
        ASSERT_EQ(map.firstMove.size(), size_t(mapCells + 1));
        ASSERT_EQ(map.firstPassage.size(), map.moves.size() + 1);
        EXPECT_GT(map.moves.size(), 100u);
        for (int cell = 0; cell < mapCells; ++cell)
            for (int32_t i = map.firstMove[cell]; i < map.firstMove[cell + 1]; ++i)
                ASSERT_EQ(map.moves[i].from, cell);
        EXPECT_EQ(disagreements(map), "");
        ++levels;
    }
    EXPECT_EQ(levels, 7);
}

} // namespace
