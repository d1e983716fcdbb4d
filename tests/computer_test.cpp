// The computer player's parts and its promises: it sees late, foresees a grenade's burst by the
// grenade's own flight, fires only when the shot would hurt, and never changes the world or the game's
// random sequence, so one seed plays one match.
#include "ai/aim.h"
#include "ai/computer.h"
#include "ai/dodge.h"
#include "ai/sight.h"
#include "ai/threats.h"
#include "ai/weapon_use.h"
#include "entities/effect.h"
#include "entities/entity.h"
#include "entities/grenade.h"
#include "files/settings.h"
#include "headless_match.h"
#include "match/match.h"
#include "players/movement.h"
#include "players/player.h"
#include "random/random.h"
#include "test_support.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class ComputerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        clearWorld();
    }
    void TearDown() override { clearWorld(); }
};

TEST_F(ComputerTest, ItActsOnTheOtherFighterAsItStoodAReactionTimeAgo) {
    clearWorld();
    Player& other = addPlayer(0, 100);
    for (int delay : {0, 1, 9}) {
        Sight sight;
        sight.start(delay);
        for (int frame = 0; frame < 30; ++frame) {
            other.x = frame;
            const SeenFighter& seen = sight.look(other);
            // Before `delay` frames have passed it still sees the first look.
            EXPECT_EQ(seen.x, frame < delay ? 0 : frame - delay) << "delay " << delay << ", frame " << frame;
        }
    }
}

// The skills' reaction times (easy 600 ms, normal 330, hard 120) counted in frames of the match's own
// frame-rate limit, whatever it is.
TEST_F(ComputerTest, ItSeesAsLateAsItsSkillSaysAtTheMatchesFrameRate) {
    const MoveMap none;
    const int savedFps = settings.fps;
    const struct {
        Skill skill;
        int fps;
        int frames;
    } cases[] = {
        {Skill::easy, 60, 36},          {Skill::normal, 60, 19},  {Skill::hard, 60, 7},
        {Skill::hard, 100, 12},         {Skill::normal, 100, 33}, {Skill::easy, 10, 6},
        {Skill::hard, fastestFps, 120},
    };
    for (const auto& c : cases) {
        settings.fps = c.fps;
        startComputer(1, c.skill, 5, none);
        EXPECT_EQ(computerReactionFrames(1), c.frames) << skillName(c.skill) << " at " << c.fps;
        stopComputer(1);
    }
    settings.fps = savedFps;
}

TEST_F(ComputerTest, ItForeseesWhereAGrenadeBurstsByTheGrenadesOwnFlight) {
    // A room with a low ceiling and a wall, so the flight meets both.
    loadTextLevel(rowsFrom(14, {"", "   ##########", "", "", "", "                   #", "",
                                "################################"}));
    struct Throw {
        int x, y, facing, watchedFor; // frames the grenade has flown when the forecast is made
    };
    const Throw throws[] = {{100, 430, 0, 0}, {300, 430, 0, 20}, {370, 430, 1, 75}, {60, 330, 0, 149}};
    for (const Throw& t : throws) {
        while (entityHead)
            removeEntity(entityHead);
        auto* grenade = new Grenade(t.x, t.y, t.facing, 24, 0);
        for (int frame = 0; frame < t.watchedFor; ++frame)
            updateAll();
        const Burst forecast = grenadeBurst(grenade->x, grenade->y, grenade->vx, grenade->vy, grenade->age);
        for (int frame = t.watchedFor; frame <= grenadeFuse; ++frame)
            updateAll();
        // The blast is drawn from 30 pixels up and left of where it burst.
        const std::vector<Effect*> blasts = entitiesOf<Effect>();
        ASSERT_EQ(blasts.size(), 1u) << "throw from " << t.x << "," << t.y;
        EXPECT_EQ(forecast.x, blasts[0]->x + 30) << "throw from " << t.x << "," << t.y;
        EXPECT_EQ(forecast.y, blasts[0]->y + 30) << "throw from " << t.x << "," << t.y;
    }
    // A piece of an explosive body still falling, and moving sideways, when its fuse runs out.
    while (entityHead)
        removeEntity(entityHead);
    auto* piece = new Grenade(200, 60, 1, 0, 8, 1);
    piece->age = grenadeFuse - 10;
    const Burst forecast = grenadeBurst(piece->x, piece->y, piece->vx, piece->vy, piece->age);
    for (int frame = 0; frame <= 10; ++frame)
        updateAll();
    const std::vector<Effect*> blasts = entitiesOf<Effect>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(forecast.x, blasts[0]->x + 30);
    EXPECT_EQ(forecast.y, blasts[0]->y + 30);
}

TEST_F(ComputerTest, ItFiresOnlyWhenTheShotWouldHurt) {
    // Floor top at y 440; a wall at column 20 (x 400..419) from row 11 down to the floor.
    loadTextLevel(floorAndWall());
    struct Case {
        const char* what;
        int weapon;
        double x;
        int facing;
        double targetX, targetY;
        bool fires;
        int targetHealth = 50;
    };
    const double y = cellY(20);
    const Case cases[] = {
        {"blow at reach", weaponBlow, 200, 0, 214, y, true},
        {"blow a pixel too far", weaponBlow, 200, 0, 222, y, false},
        {"blow at the near edge", weaponBlow, 200, 0, 203, y, true},
        {"blow facing away", weaponBlow, 200, 1, 214, y, false},
        {"blow a row higher", weaponBlow, 200, 0, 214, y - 12, false},
        {"gun along an open row", weaponGun, 100, 0, 380, y, true},
        {"gun facing away", weaponGun, 100, 1, 380, y, false},
        {"gun through a wall", weaponGun, 300, 0, 500, y, false},
        {"gun a row off", weaponGun, 100, 0, 380, y - 10, false},
        {"bomb with it in the row", weaponBomb, 100, 1, 170, y, true},
        {"bomb with it near the end of the cross", weaponBomb, 100, 1, 190, y, false},
        // A full health dies of the blast uncredited.
        {"bomb on a fighter at full health", weaponBomb, 100, 1, 170, y, false, 100},
        {"bomb on a fighter one point down", weaponBomb, 100, 1, 170, y, true, 99},
        // Thrown from x 100 along this floor it bursts at (322, 439).
        {"grenade onto it", weaponGrenade, 100, 0, 320, y, true},
        {"grenade at the edge of its aim", weaponGrenade, 100, 0, 345, y, true},
        {"grenade just past it", weaponGrenade, 100, 0, 346, y, false},
        {"grenade over its head", weaponGrenade, 100, 0, 280, y, false},
        {"grenade bursting on the thrower", weaponGrenade, 385, 0, 398, y, false},
    };
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(floorAndWall());
        Player& self = addPlayer(c.x, y);
        self.weapon = c.weapon;
        self.facing = c.facing;
        SeenFighter target;
        target.inPlay = true;
        target.x = c.targetX;
        target.y = c.targetY;
        target.health = c.targetHealth;
        EXPECT_EQ(fireHits(self, target), c.fires) << c.what;
        // Never while the weapon cools down.
        self.fireCooldown = 1;
        EXPECT_FALSE(fireHits(self, target)) << c.what;
    }
}

// A fighter runs from under another only when the other can come down on it: a ledge between them
// (the other standing on it, or a ceiling over its own head) keeps it where it is.
TEST_F(ComputerTest, ItRunsFromUnderAFighterOnlyWhenNothingLiesBetween) {
    struct Case {
        const char* what;
        std::vector<std::string> rows; // from map row 15; the fighter stands on row 19, column 11
        int otherRow;                  // the other fighter's row, at column 11 (a pixel to the right)
        bool runs;
    };
    const std::string floor = "################################";
    const Case cases[] = {
        {"falling through open air", {"", "", "", "", "", floor}, 16, true},
        {"standing on a ledge", {"", "", "          ###", "", "", floor}, 16, false},
        {"on a ledge right over the head", {"", "", "", "           #", "", floor}, 17, false},
        {"beside a ledge that is not between", {"", "", "            ##", "", "", floor}, 16, true},
    };
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(rowsFrom(15, c.rows));
        const Player& self = addPlayer(cellX(11), cellY(19));
        SeenFighter other;
        other.inPlay = true;
        other.x = cellX(11) + 1;
        other.y = cellY(c.otherRow);
        // Seen coming down a pixel since the look before: only what lies between may stop it.
        SeenFighter before = other;
        before.y -= 1;
        EXPECT_EQ(underFoot(self, other, before), c.runs) << c.what;
    }
}

// A fighter hopping low toward one on the ground comes down on it before it is ever a cell above it:
// its flight, followed ahead, tells where it comes down, under the fighter standing or running on.
TEST_F(ComputerTest, ItForeseesAJumpingFighterComingDownOnIt) {
    struct Case {
        const char* what;
        double selfVx; // the fighter on the ground, at column 10 on row 19
        double x, y;   // the other as last seen
        double vx, vy; // and its speed since the look before
        bool comesDown;
    };
    const Case cases[] = {
        {"a low hop onto it", 0, 180, 400, 1.5, -0.6, true},
        {"a low hop falling short", 0, 180, 400, 0.5, -0.6, false},
        {"a fall ahead of it while it stands", 0, 235, 380, 0, 0.4, false},
        {"a fall ahead of it while it runs on", 1.5, 235, 380, 0, 0.4, true},
        {"a jump rising far above it", 0, 210, 300, 0, -5, false},
        {"a jump from beside it, going up", 0, 205, 405, 0, -3, false},
        {"a fall from high above, not down within the frames followed", 0, 210, 330, 0, 0.2, false},
    };
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(rowsFrom(20, {"################################"}));
        Player& self = addPlayer(cellX(10), cellY(19));
        self.vx = c.selfVx;
        SeenFighter before;
        before.inPlay = true;
        before.x = c.x - c.vx;
        before.y = c.y - c.vy;
        SeenFighter seen = before;
        seen.x = c.x;
        seen.y = c.y;
        const SeenFighter landing = landingOn(self, leadPath(seen, before, 20), 0, 20);
        EXPECT_EQ(landing.inPlay, c.comesDown) << c.what;
        if (landing.inPlay) {
            EXPECT_LT(landing.y, self.y) << c.what;
            EXPECT_FALSE(underFoot(self, seen, before)) << c.what << ": the old look already saw it";
        }
    }
}

// Plays `self` pressing what `presses` gives for each frame and `other` holding `otherWay` (-1 left, 1
// right, 0 nothing) for `frames` frames through the player update; whether `self` was stomped.
bool stompedPressing(Player& self, Player& other, const std::function<PlayerCommand(int)>& presses,
                     int otherWay, int frames) {
    for (int frame = 0; frame < frames && self.respawnTimer <= 0; ++frame) {
        updatePlayer(other, otherWay<0, otherWay> 0, false, false);
        const PlayerCommand command = presses(frame);
        updatePlayer(self, command.left, command.right, command.jump, false);
    }
    return self.respawnTimer > 0;
}

// Seen at (x, y) going (vx, vy) since the look before.
std::pair<SeenFighter, SeenFighter> looksAt(double x, double y, double vx, double vy) {
    SeenFighter seen;
    seen.inPlay = true;
    seen.x = x;
    seen.y = y;
    SeenFighter before = seen;
    before.x -= vx;
    before.y -= vy;
    return {seen, before};
}

// A fighter flying across as fast as one runs comes down on whoever runs on ahead of it; running back
// under it passes it. The dodge plays both ways and takes the one it comes down on later, or never.
TEST_F(ComputerTest, ItRunsOutFromUnderAFallingFighterTheWayThatMissesIt) {
    struct Case {
        const char* what;
        double dx, dy; // the other, from the fighter standing at column 10 of row 19
        double vx, vy; // its speed since the look before
        bool right;    // the way that misses it
        bool awayDies; // whether running away from where it was seen gets the fighter stomped
    };
    const Case cases[] = {
        {"flying right from just behind it, up on the left", -7, -60, 1.9, 3, false, true},
        {"flying left from just behind it, up on the right", 7, -60, -1.9, 3, true, true},
        {"dropping straight down a little to its right", 2, -40, 0, 1, false, false},
        {"dropping straight down a little to its left", -2, -40, 0, 1, true, false},
    };
    for (const Case& c : cases) {
        for (int run = 0; run < 2; ++run) {
            clearWorld();
            loadTextLevel(rowsFrom(20, {"################################"}));
            Player& self = addPlayer(cellX(10), cellY(19));
            Player& other = addPlayer(self.x + c.dx, self.y + c.dy);
            other.vx = c.vx;
            other.vy = c.vy;
            other.facing = c.vx < 0 ? 1 : 0;
            const auto [seen, before] = looksAt(other.x, other.y, c.vx, c.vy);
            const PlayerCommand aside = runAside(self, leadPath(seen, before, 40), 0, 40, seen);
            ASSERT_NE(aside.right, aside.left) << c.what;
            if (run == 0) {
                EXPECT_EQ(aside.right, c.right) << c.what;
                // The way it takes misses the other in the game itself.
                EXPECT_FALSE(stompedPressing(
                    self, other, [&](int) { return aside; }, c.vx < 0 ? -1 : c.vx > 0, 60))
                    << c.what;
            } else if (c.awayDies) {
                // The way away from where the other was seen is the way it comes down on it.
                PlayerCommand away;
                away.right = seen.x < self.x;
                away.left = !away.right;
                EXPECT_TRUE(stompedPressing(
                    self, other, [&](int) { return away; }, c.vx < 0 ? -1 : 1, 60))
                    << c.what;
            }
        }
    }
}

// Jumping up into a fighter coming down is a stomp as much as standing under one: a move that would rise
// into the other's fall is put off, one that takes the fighter from under it is not.
TEST_F(ComputerTest, AMoveThatRisesIntoAFallingFighterIsPutOff) {
    Move jumpUp{};
    jumpUp.frames = 40;
    jumpUp.jumpFrames = 10;
    Move walkRight{};
    walkRight.frames = 30;
    walkRight.direction = 1;
    walkRight.holdFrames = 20;
    struct Case {
        const char* what;
        const Move* move;
        int played;    // frames of the move already pressed
        double dx, dy; // the other, from the fighter at rest at column 10 of row 19, falling
        bool meets;
    };
    const Case cases[] = {
        {"a straight jump under a fighter coming down", &jumpUp, 0, 1, -70, true},
        {"a walk out from under it", &walkRight, 0, 1, -70, false},
        {"a straight jump beside a fighter coming down two cells across", &jumpUp, 0, 40, -70, false},
        {"a straight jump under a fighter coming down from high up", &jumpUp, 0, -3, -110, true},
    };
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(rowsFrom(20, {"################################"}));
        Player& self = addPlayer(cellX(10), cellY(19));
        Player& other = addPlayer(self.x + c.dx, self.y + c.dy);
        other.vy = 1;
        const auto [seen, before] = looksAt(other.x, other.y, 0, 1);
        EXPECT_EQ(moveMeetsFall(self, *c.move, c.played, leadPath(seen, before, 40), 0, 40), c.meets)
            << c.what;
        // And so it is in the game.
        const Move& move = *c.move;
        EXPECT_EQ(stompedPressing(
                      self, other, [&](int frame) { return moveCommand(move, c.played + frame); }, 0,
                      move.frames - c.played),
                  c.meets)
            << c.what;
    }
}

TEST_F(ComputerTest, ItTurnsOnlyWhenTheTurnDecidesWhetherAPressHurts) {
    loadTextLevel(floorAndWall());
    const double y = cellY(20);
    struct Case {
        const char* what;
        int weapon;
        double x;
        int facing;
        double targetX;
        int cooldown;
        bool turns;
    };
    // The other fighter has 50 health.
    const Case cases[] = {
        {"gun, the other behind", weaponGun, 200, 0, 100, 0, true},
        {"gun, the other behind, cooling down", weaponGun, 200, 0, 100, 20, true},
        {"gun, the other ahead", weaponGun, 200, 1, 100, 0, false},
        {"gun, the other ahead, cooling down", weaponGun, 200, 1, 100, 20, false},
        {"blow, the other behind at reach", weaponBlow, 200, 1, 214, 0, true},
        // A bomb's cross is the same whichever way the fighter faces.
        {"bomb, the other in the cross", weaponBomb, 200, 0, 150, 0, false},
        {"bomb, the other in the cross, cooling down", weaponBomb, 200, 1, 250, 30, false},
        // Thrown right from x 100 along this floor a grenade bursts at (322, 439).
        {"grenade, the other behind where it bursts", weaponGrenade, 100, 1, 320, 0, true},
    };
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(floorAndWall());
        Player& self = addPlayer(c.x, y);
        self.weapon = c.weapon;
        self.ammo = 5;
        self.facing = c.facing;
        self.fireCooldown = c.cooldown;
        SeenFighter target;
        target.inPlay = true;
        target.x = c.targetX;
        target.y = y;
        target.health = 50;
        EXPECT_EQ(hitsWhenTurned(self, target), c.turns) << c.what;
        // Turned round, it never wants to turn back.
        self.facing = 1 - self.facing;
        if (c.turns) {
            EXPECT_FALSE(hitsWhenTurned(self, target)) << c.what << ", turned";
        }
        // With nothing left to fire, no turn.
        self.ammo = 0;
        EXPECT_FALSE(hitsWhenTurned(self, target)) << c.what << ", empty";
    }
}

// The world as numbers: both fighters, every entity and where the random sequence stands.
std::string worldPrint() {
    std::string print;
    char line[160];
    for (int i = 0; i < playerCount; ++i) {
        const Player& p = *players[i];
        std::snprintf(line, sizeof line, "p%d %.6f %.6f %.6f %.6f %d %d %d %d %d\n", i, p.x, p.y, p.vx, p.vy,
                      p.health, p.score, p.weapon, p.respawnTimer, p.facing);
        print += line;
    }
    for (Entity* entity : worldEntities()) {
        std::snprintf(line, sizeof line, "e %d %d %d %d %.4f %.4f\n", entity->x, entity->y, entity->age,
                      entity->owner, entity->vx, entity->vy);
        print += line;
    }
    return print + std::to_string(randomState());
}

TEST_F(ComputerTest, OneSeedPlaysOneMatch) {
    const PlayerOptions sides[2] = {{Control::computer, Skill::normal}, {Control::computer, Skill::hard}};
    const std::string level = std::string(GAME_DIR) + "/maps/factory.map";
    std::string prints[3];
    const uint32_t seeds[3] = {5, 5, 6};
    for (int run = 0; run < 3; ++run) {
        playHeadlessMatch(level, sides, seeds[run], 1000, 3000);
        prints[run] = worldPrint();
    }
    EXPECT_EQ(prints[0], prints[1]);
    // And the print is worth comparing: another seed makes another match.
    EXPECT_NE(prints[0], prints[2]);
}

TEST_F(ComputerTest, ItsDecisionChangesNothingInTheWorld) {
    const PlayerOptions sides[2] = {{Control::computer, Skill::easy}, {Control::computer, Skill::hard}};
    for (const char* name : {"arena", "factory", "volcano"}) {
        // Play into the match, then ask for decisions on many frames and check the world each time.
        playHeadlessMatch(std::string(GAME_DIR) + "/maps/" + name + ".map", sides, 3, 1000, 500);
        for (int frame = 0; frame < 400; ++frame) {
            const std::string before = worldPrint();
            const PlayerCommand first = computerCommand(0);
            const PlayerCommand second = computerCommand(1);
            ASSERT_EQ(worldPrint(), before) << name << ", frame " << frame;
            advanceMatch(first, second);
        }
    }
}

} // namespace
