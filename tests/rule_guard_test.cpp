// The recorded matches under tests/replays guard the rules of play: replayed, each must give the world
// its recording gave in every frame. A change to any rule shows here with the first frame it changes.
// When a rule is changed on purpose, build/tests/record_guards records them again.
#include "entities/entity.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "players/player.h"
#include "recorded_match.h"
#include "replay/playback.h"
#include "replay/replay_file.h"
#include "replay/world_digest.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

// Names the guard match in test output instead of dumping its bytes.
void PrintTo(const GuardMatch& guard, std::ostream* out) {
    *out << guard.name;
}

namespace {

class RuleGuardTest : public ::testing::TestWithParam<GuardMatch> {
  protected:
    void TearDown() override {
        frameCounter = 0;
        clearWorld();
    }
};

TEST_P(RuleGuardTest, ReplaysToTheRecordedWorldInEveryFrame) {
    const std::string stem = GetParam().name;
    const ReplayRead read = readReplayFile((guardFolder() / (stem + ".zrp")).c_str());
    ASSERT_TRUE(read.replay) << stem << ": " << read.fault;
    const Trail trail = parseTrail(fileText(guardFolder() / (stem + ".trail")));
    ASSERT_EQ(trail.frames.size(), read.replay->commands[0].size()) << stem;

    std::vector<uint64_t> digests = replayDigests(*read.replay);
    const int32_t differs = firstDifferingFrame(trail.frames, trailFrames(digests));
    EXPECT_EQ(differs, -1) << stem << ": the world first differs from the recording after frame " << differs;
    ASSERT_FALSE(digests.empty());
    EXPECT_EQ(digests.back(), trail.last) << stem << ": the last frame's world differs";
    EXPECT_EQ(read.replay->score1, players[0]->score) << stem;
    EXPECT_EQ(read.replay->score2, players[1]->score) << stem;
}

// Each guard holds the harms it is kept for: a guard recorded again after a change of rules may no
// longer meet them.
TEST_P(RuleGuardTest, HoldsTheHarmsItIsListedFor) {
    const std::string name = GetParam().name;
    const ReplayRead read = readReplayFile((guardFolder() / (name + ".zrp")).c_str());
    ASSERT_TRUE(read.replay) << name << ": " << read.fault;
    std::map<std::string, int> counts;
    std::istringstream lines(replayStatisticsText(*read.replay));
    std::string key;
    int first = 0;
    int second = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        if (fields >> key >> first >> second)
            counts[key] = first + second;
    }
    std::istringstream holds(GetParam().holds);
    while (holds >> key) {
        ASSERT_EQ(counts.count(key), 1u) << name << ": no statistic " << key;
        EXPECT_GT(counts[key], 0) << name << ": " << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RuleGuardTest, ::testing::ValuesIn(guardMatches),
                         [](const ::testing::TestParamInfo<GuardMatch>& guard) { return guard.param.name; });

} // namespace
