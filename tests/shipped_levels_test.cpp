// The shipped levels as fighters find them: a jump pad with room for a whole throw, a drop that kills a
// fighter who walks off it and that a parachute makes safe, and nothing out of a fighter's reach.
#include "ai/level_check.h"
#include "ai/move_map.h"
#include "entities/entity.h"
#include "entities/jump_pad.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "players/movement.h"
#include "players/player.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct LevelFile {
    std::string name;
    std::filesystem::path path;
};

// Names the level in test output.
void PrintTo(const LevelFile& level, std::ostream* out) {
    *out << level.name;
}

// The levels a match can be played on: every .map file of the game folder.
std::vector<LevelFile> playableLevels() {
    std::vector<LevelFile> levels;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GAME_DIR) / "maps"))
        if (entry.path().extension() == ".map")
            levels.push_back({entry.path().stem().string(), entry.path()});
    std::sort(levels.begin(), levels.end(),
              [](const LevelFile& a, const LevelFile& b) { return a.name < b.name; });
    return levels;
}

// One frame of the world for one player, in the match's order.
void playFrame(Player& player, bool left, bool right) {
    updateAll();
    updatePlayer(player, left, right, false, false);
    ++frameCounter;
}

// How far the centre of a player standing at rest on `pad` rises once the pad throws it.
double throwRise(const JumpPad& pad) {
    removeAllPlayers();
    Player& player = addPlayer(pad.x, pad.y);
    double top = player.y;
    for (int frame = 0; frame < 200; ++frame) {
        playFrame(player, false, false);
        top = std::min(top, player.y);
        if (top < pad.y && player.vy >= 0)
            break;
    }
    return pad.y - top;
}

// The rise of a throw with nothing above the pad.
double openAirRise() {
    clearWorld();
    loadTextLevel(rowsFrom(22, {"          ^", "################################"}));
    const double rise = throwRise(*entitiesOf<JumpPad>().at(0));
    clearWorld();
    return rise;
}

enum class Fall { notOffTheLedge, stands, diesOfTheFall, diesOtherwise };

class ShippedLevelTest : public ::testing::TestWithParam<LevelFile> {
  protected:
    void SetUp() override {
        clearWorld();
        ASSERT_TRUE(loadMap(GetParam().path.c_str()));
        loaded = tileMap;
    }
    void TearDown() override {
        frameCounter = 0;
        clearWorld();
    }

    // The level as it was loaded, started afresh, without players.
    void restart() {
        removeAllPlayers();
        tileMap = loaded;
        startLevel();
        frameCounter = 0;
    }

    static bool isWall(int column, int row) {
        return column >= 0 && column < mapColumns && row >= 0 && row < mapRows &&
               tileMap.wall[row * mapColumns + column] != 0;
    }

    // A player stands at rest on (column, row) and walks toward `step` (-1 left, +1 right) until it
    // falls, then lets go of the key. The fall ends standing, or in a death: by the fall when it lands
    // inside the map with more than 200 pixels of fall on a cell that does not kill by itself.
    Fall walkOff(int column, int row, int step, bool parachute) {
        restart();
        Player& player = addPlayer(cellX(column), cellY(row));
        if (parachute) {
            player.gear = gearParachute;
            player.gearCharge = parachuteFolded;
        }
        const bool left = step < 0;
        int frame = 0;
        for (; frame < 60 && player.vy <= 0 && player.respawnTimer == 0; ++frame)
            playFrame(player, left, !left);
        if (player.vy <= 0 || player.respawnTimer != 0)
            return Fall::notOffTheLedge;
        for (; frame < 400; ++frame) {
            const int fallen = player.fallDistance;
            const bool inside = player.y < 470;
            const int attribute = attributeAt(truncated(player.x / 20), truncated(player.y / 20 - 1));
            playFrame(player, false, false);
            if (player.respawnTimer != 0)
                return fallen > 200 && inside && attribute != attrDeadly ? Fall::diesOfTheFall
                                                                         : Fall::diesOtherwise;
            if (player.vy == 0)
                return player.health == fullHealth ? Fall::stands : Fall::diesOtherwise;
        }
        return Fall::diesOtherwise;
    }

    TileMap loaded{};
};

TEST(ShippedLevelsTest, EveryPlayableLevelIsChecked) {
    EXPECT_EQ(playableLevels().size(), 6u);
}

TEST_P(ShippedLevelTest, SomeJumpPadHasRoomForAWholeThrow) {
    const double full = openAirRise();
    ASSERT_GT(full, 240) << "a throw rises more than twelve rows in open air";
    ASSERT_TRUE(loadMap(GetParam().path.c_str()));
    startLevel();
    std::ostringstream rises;
    bool whole = false;
    for (JumpPad* pad : entitiesOf<JumpPad>()) {
        const double rise = throwRise(*pad);
        rises << " (" << pad->x / 20 << ", " << (pad->y - 20) / 20 << "): " << rise;
        whole = whole || rise == full;
    }
    EXPECT_TRUE(whole) << "rises of " << full << " in open air; on this level's pads" << rises.str();
}

TEST_P(ShippedLevelTest, SomeLedgeDropsFarEnoughToKillUnlessTheFighterHasAParachute) {
    bool found = false;
    for (int row = 0; row + 1 < mapRows && !found; ++row)
        for (int column = 0; column < mapColumns; ++column)
            for (int step : {-1, 1})
                found = found || (!isWall(column, row) && isWall(column, row + 1) &&
                                  !isWall(column + step, row) && !isWall(column + step, row + 1) &&
                                  walkOff(column, row, step, false) == Fall::diesOfTheFall &&
                                  walkOff(column, row, step, true) == Fall::stands);
    EXPECT_TRUE(found) << "no ledge where a walk off the edge dies of the fall and a parachute lands";
}

TEST_P(ShippedLevelTest, EverySpawnPointCanBeLeftAliveAndEveryItemReached) {
    restart();
    EXPECT_EQ(levelReachProblems(buildMoveMap()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelTest, ::testing::ValuesIn(playableLevels()),
                         [](const ::testing::TestParamInfo<LevelFile>& level) { return level.param.name; });

} // namespace
