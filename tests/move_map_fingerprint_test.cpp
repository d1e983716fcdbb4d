// The move map of each shipped level stays exactly what the plain build (every pattern played from the
// start) made: a fingerprint of every field of every move and every passage, per level.
//
// The expected values were computed with the plain build. They may change only when a shipped level or
// the input patterns change, never when the build only gets faster. To recompute them, run
//   build/tests/zarbo_tests --gtest_filter=MoveMapFingerprintTest.*
// and take the values it prints for the levels that changed.
#include "ai/move_map.h"
#include "ai/world_sandbox.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace {

// FNV-1a over the bytes of each value, in a fixed order.
class Fingerprint {
  public:
    template <typename Value> void add(Value value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char byte : bytes)
            hash_ = (hash_ ^ byte) * 1099511628211ull;
    }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 14695981039346656037ull;
};

uint64_t fingerprintOf(const MoveMap& map) {
    Fingerprint print;
    for (bool standing : map.standing)
        print.add(standing);
    for (const Move& move : map.moves) {
        print.add(move.from);
        print.add(move.to);
        print.add(move.frames);
        print.add(move.gear);
        print.add(move.direction);
        print.add(move.holdFrom);
        print.add(move.holdFrames);
        print.add(move.jumpFrom);
        print.add(move.jumpFrames);
        print.add(move.endX);
        print.add(move.endY);
    }
    for (int32_t first : map.firstMove)
        print.add(first);
    for (const Passage& passage : map.passages) {
        print.add(passage.cell);
        print.add(passage.frame);
    }
    for (int32_t first : map.firstPassage)
        print.add(first);
    return print.value();
}

class MoveMapFingerprintTest : public ::testing::Test {
  protected:
    void SetUp() override { clearWorld(); }
    void TearDown() override { clearWorld(); }
};

const std::map<std::string, uint64_t> expected = {
    {"arena.map", 0xa08d6c5eb05b5819},   {"castle.map", 0x91eaa6b8d3dff671},
    {"caves.map", 0xb77ec7bf3e495233},   {"factory.map", 0x55dcf2cb26f2d05c},
    {"icepeak.map", 0x23e210c0fcf12d7f}, {"volcano.map", 0x32f477d58427d040},
};

TEST_F(MoveMapFingerprintTest, EveryShippedLevelMapsToTheMovesThePlainBuildFound) {
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GAME_DIR) / "maps")) {
        const std::string name = entry.path().filename().string();
        if (!expected.count(name))
            continue;
        clearWorld();
        ASSERT_TRUE(loadMap(entry.path().c_str()));
        startLevel();
        const uint64_t found = fingerprintOf(buildMoveMap());
        EXPECT_EQ(found, expected.at(name))
            << name << ": {\"" << name << "\", 0x" << std::hex << found << "}";
        ++levels;
    }
    EXPECT_EQ(levels, 6);
}

// Built from the level file's bytes, a millisecond at a time with the world in use between the pieces
// (another level loaded in it), the map is the same, and the world is left as it was.
TEST_F(MoveMapFingerprintTest, ABuildInPiecesFromTheLevelFileFindsTheSameMoves) {
    const std::string folder = std::string(GAME_DIR) + "/maps/";
    ASSERT_TRUE(loadMap((folder + "caves.map").c_str()));
    startLevel();
    const SandboxLevel caves = levelOfWorld();
    const TileMap world = tileMap;
    for (const auto& [name, print] : expected) {
        SCOPED_TRACE(name);
        const std::optional<std::string> bytes = readMapFile((folder + name).c_str());
        ASSERT_TRUE(bytes);
        const std::optional<SandboxLevel> level = levelOfFile(*bytes);
        ASSERT_TRUE(level);
        MoveMapBuild build(*level);
        EXPECT_EQ(build.forLevel(caves), name == "caves.map");
        int pieces = 0;
        while (!build.advance(std::chrono::steady_clock::now() + std::chrono::milliseconds(1)))
            ++pieces;
        EXPECT_GT(pieces, 10);
        EXPECT_EQ(fingerprintOf(build.finish()), print);
        EXPECT_EQ(std::memcmp(&tileMap, &world, sizeof world), 0);
    }
    EXPECT_FALSE(levelOfFile(std::string(100, '\0')));
}

} // namespace
