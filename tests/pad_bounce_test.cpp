// The proof that a fighter left on a jump pad goes on bouncing: a bounce the game played, judged on the
// map it was played on and on that map with one thing put in the way of the bounces that follow.
#include "ai/move_trace.h"
#include "ai/pad_bounce.h"
#include "ai/world_sandbox.h"
#include "map/tilemap.h"
#include "players/movement.h"
#include "players/player.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class PadBounceTest : public ::testing::Test {
  protected:
    void SetUp() override { clearWorld(); }
    void TearDown() override { clearWorld(); }
};

// What the proof is given: the bounce watched, the throw since which nothing is pressed, the throw
// judged and the play's longest fall so far.
struct Judged {
    WatchedBounce watched;
    PadThrow since;
    PadThrow now;
    int32_t longestFall;
};

// A fighter left on the pad at (10, 20), played as the move tracer plays it, judged as the tracer judges
// it at the third throw: the first throw is from the pad's centre, the second and third where its falls
// come into reach, and the bounce between them is watched.
Judged thirdThrow(WorldSandbox& sandbox) {
    placeFighter(sandbox, 20 * mapColumns + 10, MoveGear::none, 0, 0);
    Player& fighter = sandbox.fighter();
    std::vector<PadThrow> throws;
    std::vector<BounceStep> steps;
    for (int frame = 0; frame < maxMoveFrames; ++frame) {
        const int thrower = sandbox.updatePads();
        if (thrower >= 0) {
            throws.push_back(padThrowOf(thrower, fighter));
            if (throws.size() == 3)
                break;
            steps.clear();
        }
        updatePlayer(fighter, false, false, false, false);
        steps.push_back({fighter.y, fighter.vy, fighter.fallDistance});
    }
    EXPECT_EQ(throws.size(), 3u);
    return {{throws.at(1), steps}, throws.at(1), throws.at(2), 300};
}

// Everything the proof looks at, one thing at a time: the bounces' reach rises a few pixels above the
// one watched (the throws come up to a fall's step apart), so what stands only there counts too.
TEST_F(PadBounceTest, ABounceGoesOnOnlyWhereNothingCanStopHoldHarmOrThrowTheFighter) {
    std::vector<std::string> rows(24, "");
    rows[20] = "          ^";
    rows[21] = "################################";
    loadTextLevel(rows);
    WorldSandbox sandbox;
    const Judged judged = thirdThrow(sandbox);
    // The watched bounce rises to y 177 (map row 7 for the centre, row 7 for the head).
    double highest = 1e9;
    for (const BounceStep& step : judged.watched.steps)
        highest = std::min(highest, step.y);
    ASSERT_GT(highest, 170.0);
    ASSERT_LT(highest, 180.0);

    struct Case {
        const char* what;
        std::function<void(Judged&)> change;
        bool forEver;
    };
    auto put = [](int column, int row, uint16_t wall, uint16_t item, uint16_t attribute) {
        return [=](Judged&) {
            const int cell = row * mapColumns + column;
            tileMap.wall[cell] = wall;
            tileMap.item[cell] = item;
            tileMap.attribute[cell] = attribute;
        };
    };
    // The pad rests from its throw until `before` updates before the end of the watched bounce.
    const int32_t thrownRest = sandbox.pad(0).age;
    auto resting = [&](int before) {
        return [&sandbox, &judged, before](Judged&) {
            const int32_t rest[] = {static_cast<int32_t>(judged.watched.steps.size()) - before};
            sandbox.restorePads(rest);
        };
    };
    const Case cases[] = {
        {"nothing in the way", [](Judged&) {}, true},
        {"a hazard at the top, in row 7", put(10, 7, 0, 0, attrHazard), false},
        {"a deadly cell at the top", put(10, 7, 0, 0, attrDeadly), false},
        {"a ladder at the top", put(10, 7, 0, itemLadder, 0), false},
        {"a hazard a row above the top", put(10, 6, 0, 0, attrHazard), true},
        {"a ceiling the head meets, in row 7", put(10, 7, 1, 0, 0), false},
        {"a ceiling in the next column", put(11, 7, 1, 0, 0), true},
        {"a ceiling a row above the head's reach", put(10, 6, 1, 0, 0), true},
        {"a wall beside the pad's row", put(9, 20, 1, 0, 0), true},
        {"a pad still resting when the fighter is back in its reach", resting(0), false},
        {"a pad ready just as the fighter is back", resting(1), true},
        {"a watched bounce that began on the pad's centre", [](Judged& j) { j.watched.thrown.y = 430; },
         false},
        {"a fighter moving across, inside its column", [](Judged& j) { j.since.vx = 1; }, true},
        {"a fighter moving across into the next column", [](Judged& j) { j.since.vx = 2; }, false},
        {"a fighter off the centre moving across its column's edge",
         [](Judged& j) {
             j.since.x = 213;
             j.since.vx = 0.7;
         },
         false},
        {"a fighter off the centre moving inside its column",
         [](Judged& j) {
             j.since.x = 213;
             j.since.vx = 0.3;
         },
         true},
        {"a fighter pushed", [](Judged& j) { j.since.pushVx = 0.5; }, false},
        {"a throw with another fall", [](Judged& j) { j.now.fallDistance = 1; }, false},
        {"a throw with the gear in another state", [](Judged& j) { j.now.gearCharge = 1; }, false},
        {"a fall not yet past the parachute's opening point", [](Judged& j) { j.longestFall = 100; }, false},
        {"a fall just past it", [](Judged& j) { j.longestFall = 101; }, true},
        // A bounce proved before, in another play, judges a throw by itself.
        {"a throw judged by a bounce proved before", [](Judged& j) { j.since = j.now; }, true},
        {"a throw from the pad's centre judged by a bounce proved before",
         [](Judged& j) {
             j.now.y = 430;
             j.since = j.now;
         },
         false},
    };
    const TileMap level = tileMap;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tileMap = level;
        sandbox.restorePads(&thrownRest);
        Judged changed = judged;
        c.change(changed);
        EXPECT_EQ(bouncesForEver(sandbox, changed.watched, changed.since, changed.now, changed.longestFall),
                  c.forEver);
    }
    tileMap = level;
}

} // namespace
