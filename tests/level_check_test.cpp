// The level check over the move map: spawn points that can be left alive, items a fighter can reach.
#include "ai/level_check.h"
#include "ai/move_map.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds small levels from text, runs the reach check on each and compares the whole list of
// problems it returns. The fixture empties the world around every test, and the loop empties it
// again before each level, so nothing left by one case counts in the next. buildMoveMap takes no
// arguments and works from the level just loaded, so it has to come after loadTextLevel.
class LevelCheckTest : public ::testing::Test {
  protected:
    void SetUp() override { clearWorld(); }
    void TearDown() override { clearWorld(); }
};

TEST_F(LevelCheckTest, FindsUnreachableItemsAndSpawnPointsThatOnlyLeadToDeath) {
    struct Case {
        const char* what;
        std::vector<std::string> rows; // from row 14 down
        std::vector<std::string> problems;
    };
    const std::string floor = "################################";
    const std::string spawns = "s..............................s";
    // A problem starts with the column and row of its cell, the first string being row 14: the u
    // after six spaces in the second string is reported as 6,15.
    const Case cases[] = {
        {"items on the floor, one in the air above it, one up a ladder",
         {"        c", "       ###H", "          H", "          H", "      u   H", "          H", "s  1  +   H   8 s",
          floor},
         {}},
        {"an item on a shelf eight rows up with no way there",
         {"     #####", "      u", "", "", "", "", "", "", spawns, floor},
         {"6,15: no fighter can reach this item"}},
        {"items walled in",
         {"", "", "", "   #####", "   #g  #", "   #3  #", "   #####", spawns, floor},
         {"4,18: no fighter can reach this item", "4,19: no fighter can reach this item"}},
        {"a spawn point on a pillar in a pit of spikes",
         {"", "", "", "", "", "               s", "               #", "s..MMMMMMMMMMMM#MMMMMMMMMMMMM..s",
          floor},
         {"15,19: this spawn point can only be left to die"}},
        {"a spawn point over spikes",
         {"", "", "", "", "", "", "         s", "s........M.....................s", floor},
         {"9,20: a fighter dies on this spawn point"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearWorld();
        loadTextLevel(rowsFrom(14, c.rows));
        EXPECT_EQ(levelReachProblems(buildMoveMap()), c.problems);
    }
}

} // namespace
