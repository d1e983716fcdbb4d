// The computer's limits as a person's: it notices the other fighter's new bombs and grenades only a
// reaction time after they appear, and its aim strays up and down as far as its skill says.
#include "ai/computer.h"
#include "ai/move_map.h"
#include "entities/bomb.h"
#include "entities/entity.h"
#include "entities/grenade.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "players/movement.h"
#include "players/player.h"
#include "files/settings.h"
#include "test_support.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int otherPlayer = 0;
constexpr int computerPlayer = 1;

bool pressesAnything(const PlayerCommand& command) {
    return command.left || command.right || command.jump || command.fire;
}

// The world's step of a frame with the other fighter pressing nothing.
void advance(const PlayerCommand& computer) {
    updateAll();
    updatePlayer(*players[otherPlayer], false, false, false, false);
    updatePlayer(*players[computerPlayer], computer.left, computer.right, computer.jump, computer.fire);
    ++frameCounter;
}

class ComputerSensesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        clearWorld();
        savedFps = settings.fps;
        settings.fps = 60;
    }
    void TearDown() override {
        stopComputer(computerPlayer);
        settings.fps = savedFps;
        frameCounter = 0;
        clearWorld();
    }
    int savedFps = 60;
};

// A long floor with the computer in its middle and nothing to go for; the other fighter is dead for the
// whole test, so nothing draws the computer anywhere until harm comes close.
TEST_F(ComputerSensesTest, ItNoticesTheOtherFightersNewBombsAndGrenadesAReactionTimeLate) {
    struct Case {
        const char* what;
        Skill skill;
        bool bomb; // else a grenade lying still beside it
    };
    const Case cases[] = {
        {"hard, a bomb", Skill::hard, true},
        {"hard, a grenade", Skill::hard, false},
        {"normal, a bomb", Skill::normal, true},
        {"normal, a grenade", Skill::normal, false},
    };
    for (const Case& c : cases) {
        clearWorld();
        frameCounter = 0;
        loadTextLevel(rowsFrom(20, {"", "################################"}));
        Player& other = addPlayer(cellX(2), cellY(20));
        other.respawnTimer = 100000;
        const Player& self = addPlayer(cellX(16), cellY(20));
        const MoveMap map = buildMoveMap();
        startComputer(computerPlayer, c.skill, 9, map);
        const int reaction = computerReactionFrames(computerPlayer);
        ASSERT_GT(reaction, 3) << c.what;
        // It stands where it is while nothing happens.
        for (int frame = 0; frame < 30; ++frame) {
            const PlayerCommand command = computerCommand(computerPlayer);
            if (frame >= 20) {
                EXPECT_FALSE(pressesAnything(command)) << c.what << ", frame " << frame << " before the drop";
            }
            advance(command);
        }
        // Dropped by the other fighter well inside the blast's reach of the computer's cell.
        if (c.bomb) {
            new Bomb(static_cast<int32_t>(self.x) + 40, static_cast<int32_t>(self.y), otherPlayer);
        } else {
            auto* grenade = new Grenade(static_cast<int32_t>(self.x) + 15, static_cast<int32_t>(self.y), 0,
                                        24, otherPlayer);
            grenade->vx = 0;
            grenade->vy = 0;
        }
        int firstPress = -1; // frames after the drop
        for (int frame = 0; frame < reaction + 30 && firstPress < 0; ++frame) {
            const PlayerCommand command = computerCommand(computerPlayer);
            if (pressesAnything(command))
                firstPress = frame;
            advance(command);
        }
        EXPECT_GE(firstPress, reaction) << c.what << ": it moved before it could have seen the drop";
        EXPECT_GE(firstPress, 0) << c.what << ": it never ran from the blast";
        stopComputer(computerPlayer);
    }
}

// The other fighter stands still on the computer's row in the line of its gun; the world is not
// advanced, so only the aim, drawn afresh once a reaction time, decides each frame whether it fires. A
// bullet is fired only when the rows line up within 7 pixels: the easy aim's error of up to 12 pixels
// up or down makes it hold fire now and then, the hard aim's pixel never does.
TEST_F(ComputerSensesTest, ItsAimStraysUpAndDownAsFarAsItsSkillSays) {
    struct Case {
        Skill skill;
        bool holdsSometimes;
    };
    const Case cases[] = {{Skill::easy, true}, {Skill::hard, false}};
    for (const Case& c : cases) {
        const std::string what = skillName(c.skill);
        clearWorld();
        frameCounter = 0;
        loadTextLevel(rowsFrom(20, {"", "################################"}));
        Player& other = addPlayer(cellX(22), cellY(20));
        other.health = 50;
        Player& self = addPlayer(cellX(6), cellY(20));
        self.weapon = weaponGun;
        self.ammo = 99;
        self.facing = 0;
        const MoveMap map = buildMoveMap();
        startComputer(computerPlayer, c.skill, 4, map);
        const int draws = 40;
        int fired = 0;
        int held = 0;
        const int frames = draws * (computerReactionFrames(computerPlayer) + 1);
        for (int frame = 0; frame < frames; ++frame)
            (computerCommand(computerPlayer).fire ? fired : held) += 1;
        // Each skill shoots in most of its aims.
        EXPECT_GT(fired, frames / 3) << what << ": fired in " << fired << " of " << frames;
        EXPECT_EQ(held > 0, c.holdsSometimes) << what << ": held fire in " << held << " of " << frames;
        stopComputer(computerPlayer);
    }
}

} // namespace
