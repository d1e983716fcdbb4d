// A scripted match in which each way to kill and to die happens once (the gun twice, once each way),
// with the statistics it must give: kills by cause, deaths by cause, shots, hits (of the four weapons,
// not of a body's pieces), items and kill runs.
#include "entities/bomb.h"
#include "entities/crusher.h"
#include "entities/entity.h"
#include "entities/grenade.h"
#include "entities/jump_pad.h"
#include "map/tilemap.h"
#include "players/movement.h"
#include "players/player.h"
#include "statistics/match_statistics.h"
#include "statistics/statistics_text.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Row 17 holds the crusher's ceiling, row 20 the hazard, the deadly cell and a grenade source, row 21
// the floor.
const std::vector<std::string> level = rowsFrom(
    17, {"              #", "              v", "", "     ~  M   3", "################################"});

struct Step {
    std::string what;
    int victim;                    // the player whose death ends the step
    std::function<void()> arrange; // places the players and the weapons
    int fireFrame;                 // the frame in which `shooter` fires, or -1
    int shooter;
};

Player& player(int index) {
    return *players[index];
}

// Both players back in play at full health with empty hands, on the floor at the given columns.
void stand(int column1, int column2) {
    for (Entity* entity : worldEntities())
        if (!dynamic_cast<Crusher*>(entity) && !dynamic_cast<JumpPad*>(entity))
            removeEntity(entity);
    const int columns[] = {column1, column2};
    for (int i = 0; i < 2; ++i) {
        Player& p = player(i);
        p.respawnTimer = 0;
        p.health = fullHealth;
        p.weapon = weaponNone;
        p.ammo = 20;
        p.gear = gearNone;
        p.explosiveBody = 0;
        p.fallDistance = 0;
        p.fireCooldown = 0;
        p.vx = p.vy = p.pushVx = 0;
        p.facing = 0;
        p.x = cellX(columns[i]);
        p.y = cellY(20);
    }
}

void arm(int index, int32_t weapon) {
    player(index).weapon = weapon;
}

std::vector<Step> script() {
    return {
        {"gun, first player", 1, [] { stand(2, 4), arm(0, weaponGun), player(1).health = 5; }, 0, 0},
        {"blow", 1, [] { stand(2, 2), player(1).x += 12, arm(0, weaponBlow), player(1).health = 10; }, 0, 0},
        {"grenade", 1,
         [] { stand(2, 4), player(1).health = 50, (new Grenade(90, 430, 0, 24, 0))->age = 150; }, -1, 0},
        // A blast that leaves exactly 0 health kills only in the victim's own update, with no score.
        {"bomb", 1, [] { stand(16, 4), player(1).health = 50, (new Bomb(90, 430, 0))->age = 350; }, -1, 0},
        {"explosive body", 1,
         [] { stand(2, 4), player(1).health = 50, (new Grenade(90, 430, 0, 0, 9, 0))->age = 150; }, -1, 0},
        {"stomp", 1, [] { stand(4, 4), player(0).y -= 12, player(0).vy = 3; }, -1, 0},
        {"gun, second player", 0, [] { stand(4, 2), arm(1, weaponGun), player(0).health = 5; }, 0, 1},
        {"gun, first player again", 1, [] { stand(2, 4), arm(0, weaponGun), player(1).health = 5; }, 0, 0},
        {"hazard cell", 1, [] { stand(2, 5), player(1).health = 1; }, -1, 0},
        {"deadly cell", 0, [] { stand(8, 2); }, -1, 0},
        {"long fall", 1, [] { stand(2, 10), player(1).y = cellY(2); }, -1, 0},
        {"crusher", 0, [] { stand(14, 2); }, -1, 0},
        {"own grenade", 1,
         [] { stand(2, 4), player(1).health = 50, (new Grenade(90, 430, 0, 24, 1))->age = 150; }, -1, 0},
        {"own bomb", 0, [] { stand(4, 16), (new Bomb(90, 430, 0))->age = 350; }, -1, 0},
        {"walk onto grenades", -1, [] { stand(2, 12); }, -1, 0},
    };
}

// The statistics text without its frame counts, which follow from how long each step ran.
std::string withoutFrameLines(const std::string& text) {
    std::istringstream lines(text);
    std::string line, kept;
    while (std::getline(lines, line))
        if (line.rfind("frames", 0) != 0)
            kept += line + "\n";
    return kept;
}

TEST(MatchStatisticsTest, CountEachWayToKillAndToDieOnce) {
    clearWorld();
    loadTextLevel(level);
    addPlayer(0, 0);
    addPlayer(0, 0);
    resetStatistics();
    for (const Step& step : script()) {
        step.arrange();
        int frame = 0;
        for (; frame < 400; ++frame) {
            updateAll();
            updatePlayer(player(0), false, false, false, step.fireFrame == frame && step.shooter == 0);
            updatePlayer(player(1), false, false, false, step.fireFrame == frame && step.shooter == 1);
            noteMatchFrame();
            if (step.victim < 0 || player(step.victim).respawnTimer > 0)
                break;
        }
        ASSERT_LT(frame, 400) << step.what << ": nobody died";
        if (step.victim >= 0) {
            EXPECT_EQ(player(1 - step.victim).respawnTimer, 0) << step.what << ": the other player died too";
        }
    }
    const std::string text =
        statisticsText(matchStatistics, "Ada", "Bob", player(0).score, player(1).score, 60);
    EXPECT_EQ(withoutFrameLines(text), "zarbo-statistics 1\n"
                                       "names\tAda\tBob\n"
                                       "score 7 1\n"
                                       "kills.blow 1 0\n"
                                       "kills.grenade 1 0\n"
                                       "kills.bomb 1 0\n"
                                       "kills.gun 2 1\n"
                                       "kills.stomp 1 0\n"
                                       "kills.explosive_body 1 0\n"
                                       "deaths.other_player 1 7\n"
                                       "deaths.unknown 0 0\n"
                                       "deaths.own_grenade 0 1\n"
                                       "deaths.own_bomb 1 0\n"
                                       "deaths.own_explosive_body 0 0\n"
                                       "deaths.hazard 1 1\n"
                                       "deaths.fall 0 1\n"
                                       "deaths.crusher 1 0\n"
                                       "shots 3 1\n"
                                       "hits 5 1\n"
                                       "items.club 0 0\n"
                                       "items.bombs 0 0\n"
                                       "items.grenades 0 1\n"
                                       "items.gun 0 0\n"
                                       "items.explosive_body 0 0\n"
                                       "items.jetpack 0 0\n"
                                       "items.parachute 0 0\n"
                                       "items.health 0 0\n"
                                       "longest_kill_run 6 1\n");
    const int32_t frames = matchStatistics.frames;
    EXPECT_GT(frames, 0);
    // Six deaths of the second player, each 100 frames out of play unless the script revived it sooner.
    EXPECT_LT(matchStatistics.players[1].framesAlive, frames);
    resetStatistics();
    clearWorld();
}

// A name from a crafted replay may hold any byte but zero: control bytes and the backslash travel as
// \xNN, so the names line stays one line of three fields and a terminal shows it as text.
TEST(StatisticsTextTest, NamesCarryControlBytesEscaped) {
    const MatchStatistics none{};
    const struct {
        std::string name;
        const char* carried;
    } cases[] = {
        {"Ada", "Ada"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"a\tb\nc\rd", "a\\x09b\\x0ac\\x0dd"},
        {"back\\slash", "back\\x5cslash"},
        {"\x7f\x1f \x20~", "\\x7f\\x1f  ~"},
        {"\x8a\xed\xe8\xe1k", "\x8a\xed\xe8\xe1k"}, // Windows-1250 letters stay bytes
    };
    for (const auto& c : cases) {
        const std::string text = statisticsText(none, c.name, "Bob", 0, 0, 60);
        EXPECT_EQ(text.substr(0, text.find("\nscore")),
                  std::string("zarbo-statistics 1\nnames\t") + c.carried + "\tBob")
            << c.carried;
    }
    // The frames line holds the match's own frame rate, which the launcher divides by.
    EXPECT_NE(statisticsText(none, "A", "B", 0, 0, 45).find("\nframes 0 45\n"), std::string::npos);
}

} // namespace
