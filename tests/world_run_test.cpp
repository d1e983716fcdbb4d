// Thousands of match frames on every shipped level, and on a level of nothing but code 65535, with both
// players firing every weapon: the world stays bounded, the debris count matches the debris lying in it,
// and a level start empties it. The sanitizer build plays ten times as long.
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
#include "platform/assets.h"
#include "players/drawing.h"
#include "players/movement.h"
#include "players/player.h"
#include "random/random.h"
#include "render/font.h"
#include "render/scene.h"
#include "test_support.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

#ifndef WORLD_RUN_FRAMES
#define WORLD_RUN_FRAMES 5000
#endif
constexpr int framesPerLevel = WORLD_RUN_FRAMES;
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

// A level to play: a shipped file, or bytes written to a scratch file.
struct Level {
    std::string name;
    std::filesystem::path path;
    std::string bytes;
    bool shipped;
    uint32_t seed;
};

// Names the level in test output instead of dumping its bytes.
void PrintTo(const Level& level, std::ostream* out) {
    *out << level.name;
}

std::vector<Level> levelsToPlay() {
    std::vector<Level> levels;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GAME_DIR) / "maps"))
        levels.push_back({entry.path().stem().string(), entry.path(), "", true, 0});
    std::sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.path < b.path; });
    // Every wall, item and attribute word at its largest: no spawn point, walls everywhere.
    levels.push_back({"every_code_65535", "", std::string(3 * mapCells * 2, '\xff'), false, 0});
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i].seed = static_cast<uint32_t>(i + 1);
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

class WorldRunTest : public ::testing::TestWithParam<Level> {
  protected:
    // Every sheet, picture and the font are 7 x 5 pixels, far smaller than the frames drawn from them.
    void SetUp() override {
        openTestScreen();
        clearWorld();
        for (int slot = 0; slot <= titlePicture; ++slot)
            images[slot] = loadFixture(makeIndexedImage(7, 5, [](int x, int y) { return 1 + x + y; }), 1);
        gameFont = loadFixture(makeIndexedImage(7, 5, [](int x, int) { return x; }), 1);
    }
    void TearDown() override {
        frameCounter = 0;
        clearWorld();
        freeLoadedAssets();
        SDL_FreeSurface(gameFont);
        gameFont = nullptr;
    }
};

TEST(WorldRunLevelsTest, EveryShippedLevelIsPlayed) {
    EXPECT_GE(levelsToPlay().size(), 8u) << "six levels, win1 and the level of code 65535";
}

TEST_P(WorldRunTest, KeepsItsWorldBoundedAndItsDebrisCounted) {
    const Level& level = GetParam();
    const std::string& name = level.name;
    const int weapons[] = {weaponGrenade, weaponBomb, weaponGun, weaponBlow};
    ScratchFolder folder;
    if (!level.shipped)
        folder.write("level.map", level.bytes);
    ASSERT_TRUE(loadMap((level.shipped ? level.path : folder / "level.map").c_str())) << name;
    startLevel();
    const Census machinery = takeCensus();
    Player* const one = new Player;
    Player* const two = new Player;
    seedRandom(level.seed);
    std::mt19937 dice(level.seed + 6);
    Steering steering[2];
    std::map<std::string, int> seen;
    size_t largest = 0;
    int deaths = 0;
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
        const bool wereDead[] = {one->respawnTimer > 0, two->respawnTimer > 0};
        updateAll();
        if (frameCounter % 25 == 0)
            regrowItems();
        updatePlayer(*one, steering[0].left, steering[0].right, steering[0].jump, fire == 1);
        updatePlayer(*two, steering[1].left, steering[1].right, steering[1].jump, fire == 2);
        deaths += (!wereDead[0] && one->respawnTimer > 0) + (!wereDead[1] && two->respawnTimer > 0);
        ++frameCounter;
        if (frame % 8 == 0) {
            drawScene();
            drawPlayer(*one);
            drawPlayer(*two);
        }

        const Census census = takeCensus();
        ASSERT_LE(census.entities, listBound) << name << ", frame " << frame;
        ASSERT_EQ(gibCount, census.debris) << name << ", frame " << frame;
        for (const char* kind : {"jump pad", "crusher"})
            ASSERT_EQ(countOf(census, kind), countOf(machinery, kind)) << name << ", frame " << frame;
        largest = std::max(largest, census.entities);
        for (const auto& [kind, count] : census.kinds)
            seen[kind] += count > 0;
    }
    if (level.shipped) {
        for (const char* kind :
             {"grenade", "explosive piece", "bomb", "bullet", "stuck bullet", "gib", "effect"})
            EXPECT_GT(seen[kind], 0) << name << ": never saw a " << kind;
        EXPECT_GT(deaths, 0) << name << ": nobody ever died";
    }
    startLevel();
    EXPECT_EQ(entityHead, nullptr) << name;
    EXPECT_EQ(gibCount, 0) << name;
    std::printf("%s: %d jump pads, %d crushers, at most %zu entities, %d deaths, scores %d and %d\n",
                name.c_str(), countOf(machinery, "jump pad"), countOf(machinery, "crusher"), largest, deaths,
                one->score, two->score);
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldRunTest, ::testing::ValuesIn(levelsToPlay()),
                         [](const ::testing::TestParamInfo<Level>& level) { return level.param.name; });

} // namespace
