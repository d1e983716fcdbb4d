// Thousands of match frames on every shipped level with both players firing every weapon: the world
// stays bounded, the debris count matches the debris lying in it, and a level start empties it.
#include "entities/bomb.h"
#include "entities/bullet.h"
#include "entities/crusher.h"
#include "entities/effect.h"
#include "entities/entity.h"
#include "entities/gib.h"
#include "entities/grenade.h"
#include "entities/jump_pad.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "players/movement.h"
#include "players/player.h"
#include "startup/random.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int framesPerLevel = 5000;
constexpr int weaponTurn = 120; // frames between handing both players the next weapon
constexpr size_t listBound = 1500;

// What lies in the world at one moment.
struct Census {
    size_t entities = 0;
    int debris = 0; // body pieces and stuck bullets
    std::map<std::string, int> kinds;
};

Census takeCensus() {
    Census census;
    for (Entity* entity : worldEntities()) {
        ++census.entities;
        if (dynamic_cast<Gib*>(entity)) {
            ++census.debris;
            ++census.kinds["gib"];
        } else if (const auto* bullet = dynamic_cast<Bullet*>(entity)) {
            census.debris += bullet->age > 0;
            ++census.kinds[bullet->age > 0 ? "stuck bullet" : "bullet"];
        } else if (const auto* grenade = dynamic_cast<Grenade*>(entity)) {
            ++census.kinds[grenade->frame == 24 ? "grenade" : "explosive piece"];
        } else if (dynamic_cast<Bomb*>(entity)) {
            ++census.kinds["bomb"];
        } else if (dynamic_cast<Effect*>(entity)) {
            ++census.kinds["effect"];
        } else if (dynamic_cast<JumpPad*>(entity)) {
            ++census.kinds["jump pad"];
        } else if (dynamic_cast<Crusher*>(entity)) {
            ++census.kinds["crusher"];
        }
    }
    return census;
}

int countOf(const Census& census, const std::string& kind) {
    const auto found = census.kinds.find(kind);
    return found == census.kinds.end() ? 0 : found->second;
}

std::vector<std::filesystem::path> shippedLevels() {
    std::vector<std::filesystem::path> levels;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GAME_DIR) / "maps"))
        levels.push_back(entry.path());
    std::sort(levels.begin(), levels.end());
    return levels;
}

// Held keys that change now and then, as a player's would.
struct Steering {
    bool left = false, right = false, jump = false;
    void change(std::mt19937& dice) {
        left = dice() % 3 == 0;
        right = !left && dice() % 2 == 0;
        jump = dice() % 4 == 0;
    }
};

class WorldRunTest : public ::testing::Test {
  protected:
    void SetUp() override { clearWorld(); }
    void TearDown() override {
        frameCounter = 0;
        clearWorld();
    }
};

TEST_F(WorldRunTest, EveryShippedLevelKeepsItsWorldBoundedAndItsDebrisCounted) {
    const std::vector<std::filesystem::path> levels = shippedLevels();
    ASSERT_GE(levels.size(), 6u);
    const int weapons[] = {weaponGrenade, weaponBomb, weaponGun, weaponBlow};
    int kills = 0;
    for (size_t level = 0; level < levels.size(); ++level) {
        const std::string name = levels[level].filename().string();
        clearWorld();
        ASSERT_TRUE(loadMap(levels[level].c_str())) << name;
        startLevel();
        const Census machinery = takeCensus();
        Player* const one = new Player;
        Player* const two = new Player;
        seedRandom(static_cast<uint32_t>(level + 1));
        std::mt19937 dice(static_cast<uint32_t>(level + 7));
        Steering steering[2];
        std::map<std::string, int> seen;
        size_t largest = 0;
        frameCounter = 0;
        for (int frame = 0; frame < framesPerLevel; ++frame) {
            if (frame % weaponTurn == 0)
                for (Player* player : {one, two}) {
                    player->weapon = weapons[(frame / weaponTurn + player->index) % 4];
                    player->ammo = 20;
                    player->explosiveBody = frame / weaponTurn % 3 == 1;
                }
            for (Steering& keys : steering)
                if (dice() % 15 == 0)
                    keys.change(dice);
            // At most one player fires in a frame, as with the one event record of the match.
            const unsigned fire = dice() % 3;
            updateAll();
            if (frameCounter % 25 == 0)
                regrowItems();
            updatePlayer(*one, steering[0].left, steering[0].right, steering[0].jump, fire == 1);
            updatePlayer(*two, steering[1].left, steering[1].right, steering[1].jump, fire == 2);
            ++frameCounter;

            const Census census = takeCensus();
            ASSERT_LE(census.entities, listBound) << name << ", frame " << frame;
            ASSERT_EQ(gibCount, census.debris) << name << ", frame " << frame;
            for (const char* kind : {"jump pad", "crusher"})
                ASSERT_EQ(countOf(census, kind), countOf(machinery, kind)) << name << ", frame " << frame;
            largest = std::max(largest, census.entities);
            for (const auto& [kind, count] : census.kinds)
                seen[kind] += count > 0;
        }
        for (const char* kind :
             {"grenade", "explosive piece", "bomb", "bullet", "stuck bullet", "gib", "effect"})
            EXPECT_GT(seen[kind], 0) << name << ": never saw a " << kind;
        kills += one->score + two->score;
        startLevel();
        EXPECT_EQ(entityHead, nullptr) << name;
        EXPECT_EQ(gibCount, 0) << name;
        std::printf("%s: %d jump pads, %d crushers, at most %zu entities, scores %d and %d\n", name.c_str(),
                    countOf(machinery, "jump pad"), countOf(machinery, "crusher"), largest, one->score,
                    two->score);
    }
    EXPECT_GT(kills, 0) << "the weapons' kills were credited somewhere";
}

} // namespace
