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

#include <functional>
#include <string>
#include <vector>

namespace {

class PadBounceTest : public ::testing::Test {
  protected:
    void SetUp() override { clearWorld(); }
    void TearDown() override { clearWorld(); }
};

// A fighter left on the pad at (10, 20), played as the move tracer plays it: its second and third throws
// (the first is from the pad's centre, the second and third where its falls come into reach) and its
// updates between them.
struct Bounce {
    PadThrow earlier;
    PadThrow now;
    std::vector<BounceStep> steps;
};

Bounce secondBounce(WorldSandbox& sandbox, MoveGear gear) {
    placeFighter(sandbox, 20 * mapColumns + 10, gear, 0, 0);
    Player& fighter = sandbox.fighter();
    std::vector<PadThrow> throws;
    std::vector<BounceStep> steps;
    for (int frame = 0; frame < maxMoveFrames; ++frame) {
        const int thrower = sandbox.updatePads();
        if (thrower >= 0) {
            throws.push_back(padThrowOf(thrower, frame, fighter));
            if (throws.size() == 3)
                break;
            steps.clear();
        }
        updatePlayer(fighter, false, false, false, false);
        steps.push_back({fighter.y, fighter.vy, fighter.fallDistance});
    }
    EXPECT_EQ(throws.size(), 3u);
    return {throws.at(1), throws.at(2), steps};
}

// Everything the proof looks at, one thing at a time: the bounces' reach rises a few pixels above the
// one watched (the throws come up to a fall's step apart), so what stands only there counts too.
TEST_F(PadBounceTest, ABounceGoesOnOnlyWhereNothingCanStopHoldHarmOrThrowTheFighter) {
    std::vector<std::string> rows(24, "");
    rows[20] = "          ^";
    rows[21] = "################################";
    loadTextLevel(rows);
    WorldSandbox sandbox;
    const Bounce bounce = secondBounce(sandbox, MoveGear::none);
    // The watched bounce rises to y 177 (map row 7 for the centre, row 7 for the head).
    double highest = 1e9;
    for (const BounceStep& step : bounce.steps)
        highest = std::min(highest, step.y);
    ASSERT_GT(highest, 170.0);
    ASSERT_LT(highest, 180.0);

    struct Case {
        const char* what;
        std::function<void(Bounce&, int32_t&)> change;
        bool forEver;
    };
    auto put = [](int column, int row, uint16_t wall, uint16_t item, uint16_t attribute) {
        return [=](Bounce&, int32_t&) {
            const int cell = row * mapColumns + column;
            tileMap.wall[cell] = wall;
            tileMap.item[cell] = item;
            tileMap.attribute[cell] = attribute;
        };
    };
    // The pad rests from its throw until `before` updates before the end of the watched bounce.
    const int32_t thrownRest = sandbox.pad(0).age;
    auto resting = [&](int before) {
        return [&sandbox, &bounce, before](Bounce&, int32_t&) {
            const int32_t rest[] = {static_cast<int32_t>(bounce.steps.size()) - before};
            sandbox.restorePads(rest);
        };
    };
    const Case cases[] = {
        {"nothing in the way", [](Bounce&, int32_t&) {}, true},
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
        {"a watched bounce that began on the pad's centre", [](Bounce& b, int32_t&) { b.earlier.y = 430; },
         false},
        {"a fighter moving across, inside its column", [](Bounce& b, int32_t&) { b.earlier.vx = 1; }, true},
        {"a fighter moving across into the next column", [](Bounce& b, int32_t&) { b.earlier.vx = 2; },
         false},
        {"a fighter off the centre moving across its column's edge",
         [](Bounce& b, int32_t&) {
             b.earlier.x = 213;
             b.earlier.vx = 0.7;
         },
         false},
        {"a fighter off the centre moving inside its column",
         [](Bounce& b, int32_t&) {
             b.earlier.x = 213;
             b.earlier.vx = 0.3;
         },
         true},
        {"a fighter pushed", [](Bounce& b, int32_t&) { b.earlier.pushVx = 0.5; }, false},
        {"a throw with another fall", [](Bounce& b, int32_t&) { b.now.fallDistance = 1; }, false},
        {"a throw with the gear in another state", [](Bounce& b, int32_t&) { b.now.gearCharge = 1; }, false},
        {"a fall not yet past the parachute's opening point", [](Bounce&, int32_t& fall) { fall = 100; },
         false},
        {"a fall just past it", [](Bounce&, int32_t& fall) { fall = 101; }, true},
    };
    const TileMap level = tileMap;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tileMap = level;
        sandbox.restorePads(&thrownRest);
        Bounce changed = bounce;
        int32_t longestFall = 300;
        c.change(changed, longestFall);
        EXPECT_EQ(bouncesForEver(sandbox, changed.earlier, changed.now, changed.steps, longestFall),
                  c.forEver);
    }
    tileMap = level;
}

} // namespace
