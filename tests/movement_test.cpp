// Player movement: running, turning, jumping, falling, climbing, the gear, walls and the bottom of the map.
#include "players/movement.h"

#include "map/tilemap.h"
#include "players/player.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const double runStep = 0.8f;
const double gravity = 0.2f;

// Row 20 is the floor the players stand on (y 430); a wall stands at column 26, a ladder of five cells
// in column 4 reaches row 15 under a ceiling at row 14, and column 13 has no floor down to the bottom.
const std::vector<std::string> arena = {
    "################################", // 0
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#",
    "#........#######...............#", // 10: a ledge, columns 9 to 15, stood on at y 210
    "#..............................#", "#..............................#",
    "#..............................#",
    "#...#..........................#", // 14: the ceiling over the ladder
    "#...H..........................#", // 15
    "#...H..........................#", "#...H..........................#",
    "#...H..........................#",
    "#...H.....................#....#", // 19
    "#...H.....................#....#", // 20
    "#############.##################", // 21: the floor, open at column 13
    "#############.##################", // 22
    "..............................  ", // 23: the row below the screen, open
};

class MovementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        loadTextLevel(arena);
    }
    void TearDown() override { clearWorld(); }
};

TEST_F(MovementTest, RunningAcceleratesToAboutOnePointEightSevenPixelsAFrame) {
    Player& player = addPlayer(cellX(6), cellY(20));
    std::vector<int> steps;
    double step = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const double before = player.x;
        updatePlayer(player, false, true, false, false);
        step = player.x - before;
        steps.push_back(player.runFrame);
        if (frame == 0) {
            EXPECT_NEAR(step, runStep * 0.7, 1e-12);
        }
    }
    EXPECT_NEAR(player.vx, runStep * 0.7 / 0.3, 1e-4);
    EXPECT_NEAR(step, 1.8667, 1e-3) << "pixels moved in the last frame";
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 6), (std::vector<int>{1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(player.y, cellY(20));
    EXPECT_EQ(player.vy, 0);
    EXPECT_EQ(player.fallDistance, 0);

    // Released, the speed only shrinks, by 0.7 a frame.
    const double vx = player.vx;
    updatePlayer(player, false, false, false, false);
    EXPECT_DOUBLE_EQ(player.vx, vx * 0.7);
    EXPECT_GT(player.vx, 0);
}

TEST_F(MovementTest, PressingAgainstTheFacingOnlyTurnsInThatFrame) {
    Player& player = addPlayer(cellX(12), cellY(20));
    updatePlayer(player, true, false, false, false);
    EXPECT_EQ(player.facing, 1);
    EXPECT_EQ(player.vx, 0);
    EXPECT_EQ(player.runFrame, 0);
    EXPECT_EQ(player.x, cellX(12));
    updatePlayer(player, true, false, false, false);
    EXPECT_DOUBLE_EQ(player.vx, -runStep * 0.7);
    EXPECT_EQ(player.runFrame, 1);
    EXPECT_DOUBLE_EQ(player.x, cellX(12) - runStep * 0.7);
}

TEST_F(MovementTest, HoldingLeftAndRightTogetherEndsFacingRight) {
    Player& player = addPlayer(cellX(12), cellY(20));
    player.facing = 1;
    updatePlayer(player, true, true, false, false);
    EXPECT_EQ(player.facing, 0) << "accelerates left, then turns right";
    EXPECT_DOUBLE_EQ(player.vx, -runStep * 0.7);
    EXPECT_EQ(player.runFrame, 1);
    updatePlayer(player, true, true, false, false);
    EXPECT_EQ(player.facing, 0) << "turns left and back right";
    EXPECT_DOUBLE_EQ(player.vx, -runStep * 0.7 * 0.7);
    EXPECT_EQ(player.runFrame, 1);
}

TEST_F(MovementTest, AStandingJumpRisesAbout119PixelsAndLandsOnItsRow) {
    Player& player = addPlayer(cellX(20), cellY(20));
    updatePlayer(player, false, false, true, false);
    EXPECT_EQ(player.vy, -7.0);
    EXPECT_EQ(player.y, cellY(20)) << "the jump speed acts from the next frame";
    double top = player.y;
    int frames = 0;
    do {
        updatePlayer(player, false, false, false, false);
        top = std::min(top, player.y);
        ++frames;
        if (player.vy != 0) {
            ASSERT_EQ(player.runFrame, 4) << "frame " << frames;
        }
    } while (player.vy != 0 && frames < 200);
    EXPECT_NEAR(cellY(20) - top, 119.0, 0.01);
    EXPECT_EQ(frames, 70);
    EXPECT_EQ(player.y, cellY(20));
    EXPECT_EQ(player.runFrame, 0) << "the landing update ends the air step";
    EXPECT_EQ(player.health, 100);
}

TEST_F(MovementTest, HeldJumpJumpsAgainInTheFrameOfLanding) {
    Player& player = addPlayer(cellX(20), cellY(20));
    int jumps = 0;
    for (int frame = 0; frame < 145; ++frame) {
        updatePlayer(player, false, false, true, false);
        jumps += player.vy == -7.0;
    }
    EXPECT_EQ(jumps, 3);
}

TEST_F(MovementTest, ALedgeStopsAFallAndTheHeadStopsARise) {
    // Under the ledge of row 10 a jump from row 11 is stopped at once.
    Player& player = addPlayer(cellX(12), cellY(11) + 2);
    player.vy = -3;
    updatePlayer(player, false, false, false, false);
    EXPECT_EQ(player.vy, 0) << "the head probe 10 pixels above the centre meets the ledge";
    // Dropped onto the ledge from above it lands at the centre of row 9.
    Player& faller = addPlayer(cellX(11), cellY(5));
    runPlayer(faller, 60);
    EXPECT_EQ(faller.y, cellY(9));
    EXPECT_EQ(faller.vy, 0);
    EXPECT_EQ(faller.health, 100);
}

TEST_F(MovementTest, TheRightHandCeilingProbeLooksAboveThePresentCentre) {
    // A ceiling cell over the right half only: at y 252 rising 5 a frame, the left probe looks where
    // the head goes (clear) and the right one 10 above the centre as it is (clear too), so the rise goes on.
    clearWorld();
    loadTextLevel(rowsFrom(10, {"                     #"}));
    Player& player = addPlayer(418, 252);
    player.vy = -5;
    updatePlayer(player, false, false, false, false);
    EXPECT_DOUBLE_EQ(player.vy, -5 + gravity);
    EXPECT_DOUBLE_EQ(player.y, 252 - 5 + gravity);
    // Mirrored, the left probe meets the ceiling where the head would go.
    Player& mirrored = addPlayer(442, 252);
    mirrored.vy = -5;
    updatePlayer(mirrored, false, false, false, false);
    EXPECT_EQ(mirrored.vy, 0);
    EXPECT_EQ(mirrored.y, 252);
}

TEST_F(MovementTest, TheWidenedGravityDecidesTheFrameOfLanding) {
    // Dropped from y 375, the fall ends in the 23rd update; with an exact 0.2 the probe below would
    // still be clear then and the player would land a frame later, having fallen 46 pixels, not 42.
    Player& player = addPlayer(cellX(20), 375);
    int frames = 0;
    int fallen = 0;
    do {
        fallen = player.fallDistance;
        updatePlayer(player, false, false, false, false);
        ++frames;
    } while (player.vy != 0 && frames < 100);
    EXPECT_EQ(frames, 23);
    EXPECT_EQ(fallen, 42);
    EXPECT_EQ(player.y, cellY(20));
}

TEST_F(MovementTest, LandingWithMoreThan200PixelsOfFallKills) {
    struct Case {
        int fallen;
        bool dies;
    };
    for (const Case& c : {Case{194, false}, Case{195, true}}) {
        clearWorld();
        loadTextLevel(arena);
        Player& player = addPlayer(cellX(20), cellY(20) - 7);
        player.vy = 5.9;
        player.fallDistance = c.fallen;
        updatePlayer(player, false, false, false, false); // falls 6 more: 200 or 201
        ASSERT_EQ(player.fallDistance, c.fallen + 6);
        ASSERT_EQ(player.respawnTimer, 0);
        updatePlayer(player, false, false, false, false); // lands
        EXPECT_EQ(player.respawnTimer, c.dies ? 100 : 0) << "fallen " << c.fallen + 6;
        EXPECT_EQ(player.score, 0);
    }
}

TEST_F(MovementTest, ADropOfTenRowsSurvivesAndElevenKills) {
    // Only whole parts of the speed count: ten rows give 183 pixels of fall, eleven 207.
    for (int rows : {10, 11}) {
        clearWorld();
        loadTextLevel(arena);
        Player& player = addPlayer(cellX(22), cellY(20 - rows));
        for (int frame = 0; frame < 200 && player.respawnTimer == 0; ++frame) {
            updatePlayer(player, false, false, false, false);
            if (player.vy == 0)
                break;
        }
        EXPECT_EQ(player.respawnTimer, rows == 11 ? 100 : 0) << rows << " rows";
        if (rows == 10) {
            EXPECT_EQ(player.y, cellY(20));
        }
    }
}

TEST_F(MovementTest, ALadderClimbsTwoPixelsAFrameUntilTheHeadMeetsTheCeiling) {
    Player& player = addPlayer(cellX(4), cellY(20));
    updatePlayer(player, false, false, true, false);
    EXPECT_EQ(player.vy, -7.0);
    std::vector<double> ys;
    for (int frame = 0; frame < 60; ++frame) {
        updatePlayer(player, false, false, frame < 3, false);
        ys.push_back(player.y);
    }
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_DOUBLE_EQ(ys[frame], cellY(20) - 2.0 * (frame + 1)) << "frame " << frame;
    EXPECT_EQ(player.y, cellY(15)) << "stopped under the ceiling of row 14";
    EXPECT_EQ(ys[48], cellY(15) + 2);
    EXPECT_EQ(ys[49], cellY(15)) << "after 50 frames of climbing";
    EXPECT_EQ(player.vy, 0);
    EXPECT_EQ(player.health, 100);
}

TEST_F(MovementTest, TheParachuteOpensAfter100PixelsAndSurvivesAnyHeight) {
    Player& player = addPlayer(cellX(13), cellY(1));
    player.gear = gearParachute;
    player.gearCharge = parachuteFolded;
    int frames = 0;
    while (player.gearCharge == parachuteFolded && frames++ < 100) {
        updatePlayer(player, false, false, false, false);
        EXPECT_LE(player.fallDistance, 106);
    }
    EXPECT_EQ(player.gearCharge, parachuteOpen);
    EXPECT_EQ(player.pose, poseParachuteOpen);
    EXPECT_EQ(player.fallDistance, 2) << "counted from 0 again, with the 2 pixels of this frame";
    EXPECT_GT(player.y - cellY(1), 100) << "it fell freely first";
    const double y = player.y;
    updatePlayer(player, false, false, false, false);
    EXPECT_DOUBLE_EQ(player.y - y, 2.0);

    // Nineteen rows of drop, far more than kills without it.
    clearWorld();
    loadTextLevel(arena);
    Player& glider = addPlayer(cellX(22), cellY(1));
    glider.gear = gearParachute;
    glider.gearCharge = parachuteFolded;
    runPlayer(glider, 400);
    EXPECT_EQ(glider.respawnTimer, 0);
    EXPECT_EQ(glider.health, 100);
    EXPECT_EQ(glider.y, cellY(20));
    EXPECT_EQ(glider.gearCharge, parachuteFolded) << "landing folds it";
    EXPECT_EQ(glider.pose, poseParachute);
}

TEST_F(MovementTest, TheJetpackThrustsFor500FramesThenIsGone) {
    Player& player = addPlayer(cellX(20), cellY(20));
    player.gear = gearJetpack;
    player.gearCharge = 500;
    updatePlayer(player, false, false, true, false);
    EXPECT_EQ(player.vy, -2.0);
    EXPECT_EQ(player.pose, poseJetpackThrust);
    const double y = player.y;
    updatePlayer(player, false, false, true, false);
    EXPECT_DOUBLE_EQ(y - player.y, 2.0 - gravity) << "1.8 pixels a frame upward in the air";
    runPlayer(player, 497, false, false, true);
    EXPECT_EQ(player.gearCharge, 1);
    EXPECT_EQ(player.gear, gearJetpack);
    updatePlayer(player, false, false, true, false);
    EXPECT_EQ(player.gearCharge, 0);
    EXPECT_EQ(player.gear, gearJetpack) << "the last unit is still used";
    updatePlayer(player, false, false, true, false);
    EXPECT_EQ(player.gear, gearNone);
    EXPECT_EQ(player.pose, posePlain);
    EXPECT_GT(player.vy, -2.0);
}

TEST_F(MovementTest, APlayerBelowThe480thPixelRowDies) {
    for (double start : {474.0, 474.5}) {
        clearWorld();
        loadTextLevel(arena);
        Player& player = addPlayer(cellX(13), start);
        player.vy = 6;
        updatePlayer(player, false, false, false, false);
        if (start == 474.0) {
            EXPECT_EQ(player.y, 480.0);
            EXPECT_EQ(player.respawnTimer, 0) << "exactly 480 lives";
        } else {
            EXPECT_EQ(player.respawnTimer, 100) << "480.5 dies";
        }
    }
}

TEST_F(MovementTest, WallsStopBothSpeedsSixPixelsAhead) {
    // The wall of column 26 begins at x 520; from x 510 the probe lies 6 pixels beyond the next centre.
    struct Case {
        double vx, pushVx;
        bool stopped;
    };
    for (const Case& c :
         {Case{0, 3.9, false}, Case{0, 4.0, true}, Case{1.0, 3.0, true}, Case{3.9, 0, false}}) {
        clearWorld();
        loadTextLevel(arena);
        Player& player = addPlayer(cellX(25), cellY(20));
        player.vx = c.vx;
        player.pushVx = c.pushVx;
        updatePlayer(player, false, false, false, false);
        EXPECT_EQ(player.vx == 0 && player.pushVx == 0, c.stopped) << c.vx << " + " << c.pushVx;
        const double expected = c.stopped ? cellX(25) : cellX(25) + c.vx * 0.7 + c.pushVx * 0.99;
        EXPECT_NEAR(player.x, expected, 1e-9);
    }
}

TEST_F(MovementTest, ASpeedSumOfZeroProbesTheLeft) {
    // Standing 5 pixels from the wall on the left: a sum of 0 probes there and stops the speeds.
    Player& player = addPlayer(25, cellY(20));
    player.vx = 2.0;
    player.pushVx = -2.0;
    updatePlayer(player, false, false, false, false);
    EXPECT_EQ(player.vx, 0);
    EXPECT_EQ(player.pushVx, 0);
}

TEST_F(MovementTest, APushDecaysAndIsDroppedBelowOnePixel) {
    Player& player = addPlayer(cellX(14), cellY(20));
    player.pushVx = 3;
    updatePlayer(player, false, false, false, false);
    EXPECT_DOUBLE_EQ(player.pushVx, 2.97);
    EXPECT_DOUBLE_EQ(player.x, cellX(14) + 2.97);
    int frames = 1;
    while (player.pushVx != 0 && frames < 500) {
        updatePlayer(player, false, false, false, false);
        ++frames;
    }
    EXPECT_EQ(frames, 110) << "3 x 0.99^110 is the first value below 1";
    EXPECT_NEAR(player.x - cellX(14), 197.7, 0.1);
}

TEST_F(MovementTest, AWallMeetingEitherProbeHeightStopsBothSpeeds) {
    // Column 20 holds a block in row 18 (y 380 to 399) and a one-cell step in row 20 (y 420 to 439)
    // with a gap between. The walls are probed 5 pixels above and 9 below the centre, so in the air the
    // block reaches only the upper probe from y 404.9 up and the step only the lower one from y 411 down.
    const std::vector<std::string> blockAndStep = rowsFrom(
        18, {"                    #", "", "                    #", "################################"});
    struct Case {
        double y;
        bool stopped;
    };
    const Case cases[] = {{403, true},    {404, true}, {404.9, true}, {405, false},
                          {410.9, false}, {411, true}, {412.5, true}};
    for (const Case& c : cases) {
        // Running right into it from the left, and shoved left into it from the right; the probe
        // lands 6 pixels beyond the next centre, at x 400 and at x 419.
        for (bool fromLeft : {true, false}) {
            clearWorld();
            loadTextLevel(blockAndStep);
            Player& player = addPlayer(fromLeft ? 393.5 : 426.5, c.y);
            player.vx = fromLeft ? 1.0 : 0.0;
            player.pushVx = fromLeft ? 0.0 : -1.5;
            updatePlayer(player, false, false, false, false);
            const char* side = fromLeft ? "from the left" : "from the right";
            EXPECT_EQ(player.vx == 0 && player.pushVx == 0, c.stopped) << "y " << c.y << ' ' << side;
            const double moved = fromLeft ? 0.7 : -1.5 * 0.99;
            EXPECT_DOUBLE_EQ(player.x, (fromLeft ? 393.5 : 426.5) + (c.stopped ? 0 : moved))
                << "y " << c.y << ' ' << side;
            EXPECT_DOUBLE_EQ(player.y, c.y + gravity) << "in the air either way";
        }
    }
}

TEST_F(MovementTest, AShoveDecaysTheSameBothWaysAndIsKeptDownToOnePixel) {
    // After friction a shove whose whole part is 0 is dropped before the move; 1 / 0.99 decays to
    // exactly 1 and is kept.
    struct Case {
        double before, after;
    };
    const Case cases[] = {{3, 2.97}, {-3, -2.97}, {1 / 0.99, 1.0}, {-1 / 0.99, -1.0}, {1.0, 0}, {-1.0, 0}};
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(arena);
        Player& player = addPlayer(cellX(14), cellY(20));
        player.pushVx = c.before;
        updatePlayer(player, false, false, false, false);
        EXPECT_DOUBLE_EQ(player.pushVx, c.after) << "from " << c.before;
        EXPECT_DOUBLE_EQ(player.x, cellX(14) + c.after) << "from " << c.before;
    }
    // A shove to the left lasts as long as one to the right: from column 24 it carries the player
    // along the floor between the hole of column 13 and the wall of column 26.
    for (double push : {3.0, -3.0}) {
        clearWorld();
        loadTextLevel(arena);
        const double startX = push > 0 ? cellX(14) : cellX(24);
        Player& player = addPlayer(startX, cellY(20));
        player.pushVx = push;
        int frames = 0;
        while (player.pushVx != 0 && frames < 500) {
            updatePlayer(player, false, false, false, false);
            ++frames;
        }
        EXPECT_EQ(frames, 110) << "push " << push;
        EXPECT_NEAR(player.x - startX, push / 3 * 197.7, 0.1) << "push " << push;
    }
}

TEST_F(MovementTest, FloorProbesLookFivePixelsToEitherSideOfTheCentre) {
    // A ledge in row 10 from x 140 to 279, stood on at y 210: the player keeps its footing while
    // either probe, 5 pixels left or right of its centre, is over the ledge.
    struct Case {
        double x;
        bool falls;
    };
    const Case cases[] = {{134.9, true}, {135, false},   {144, false},
                          {276, false},  {284.9, false}, {285, true}};
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(rowsFrom(10, {"       #######"}));
        Player& player = addPlayer(c.x, cellY(9));
        updatePlayer(player, false, false, false, false);
        EXPECT_DOUBLE_EQ(player.vy, c.falls ? gravity : 0) << "x " << c.x;
        EXPECT_DOUBLE_EQ(player.y, cellY(9) + (c.falls ? gravity : 0)) << "x " << c.x;
        EXPECT_EQ(player.runFrame, c.falls ? 4 : 0) << "x " << c.x;
    }
}

TEST_F(MovementTest, JetpackThrustForgetsTheFallSoFar) {
    // A 300-pixel drop, braked by one frame of thrust after more than 150 pixels: the fall counts
    // afresh from the thrust and the landing does not kill.
    Player& player = addPlayer(cellX(22), cellY(5));
    player.gear = gearJetpack;
    player.gearCharge = 500;
    int frames = 0;
    while (player.fallDistance <= 150 && frames++ < 100)
        updatePlayer(player, false, false, false, false);
    ASSERT_GT(player.fallDistance, 150);
    updatePlayer(player, false, false, true, false);
    EXPECT_EQ(player.fallDistance, 0);
    EXPECT_EQ(player.vy, -2.0);
    EXPECT_EQ(player.gearCharge, 499);
    frames = 0;
    while (player.y < cellY(20) && player.respawnTimer == 0 && frames++ < 200)
        updatePlayer(player, false, false, false, false);
    EXPECT_EQ(player.respawnTimer, 0);
    EXPECT_EQ(player.health, 100);
    EXPECT_EQ(player.y, cellY(20));
    EXPECT_EQ(player.vy, 0);
}

TEST_F(MovementTest, TheParachuteOpensOnlyAfterMoreThan100PixelsOfFall) {
    struct Case {
        int fallen;
        bool opens;
    };
    for (const Case& c : {Case{100, false}, Case{101, true}}) {
        clearWorld();
        loadTextLevel(arena);
        Player& player = addPlayer(cellX(22), cellY(5));
        player.gear = gearParachute;
        player.gearCharge = parachuteFolded;
        player.fallDistance = c.fallen;
        updatePlayer(player, false, false, false, false);
        EXPECT_EQ(player.gearCharge, c.opens ? parachuteOpen : parachuteFolded) << "fallen " << c.fallen;
        EXPECT_EQ(player.pose, c.opens ? poseParachuteOpen : poseParachute) << "fallen " << c.fallen;
        EXPECT_EQ(player.fallDistance, c.opens ? 0 : c.fallen) << "fallen " << c.fallen;
    }
}

TEST_F(MovementTest, AStandingPlayerStaysPut) {
    Player& player = addPlayer(cellX(7), cellY(20));
    runPlayer(player, 30);
    EXPECT_EQ(player.x, cellX(7));
    EXPECT_EQ(player.y, cellY(20));
    EXPECT_EQ(player.vy, 0);
    EXPECT_EQ(player.fallDistance, 0);
    EXPECT_EQ(player.runFrame, 0);
}

} // namespace
