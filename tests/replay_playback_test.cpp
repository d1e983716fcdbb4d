// Playing a recording again gives the same world in every frame, whatever the world held before, and
// only the recorded commands steer it.
#include "app/command_line.h"
#include "entities/entity.h"
#include "files/options.h"
#include "files/settings.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "players/player.h"
#include "recorded_match.h"
#include "replay/playback.h"
#include "replay/replay_file.h"
#include "replay/world_digest.h"
#include "test_support.h"
#include "world_fixture.h"

#include "frame_scenes.h"
#include "platform/assets.h"
#include "render/blit.h"
#include "render/font.h"
#include "render/scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

#ifndef REPLAY_FRAMES
#define REPLAY_FRAMES 3000
#endif

class ReplayPlaybackTest : public ::testing::Test {
  protected:
    void TearDown() override {
        frameCounter = 0;
        clearWorld();
    }
};

TEST_F(ReplayPlaybackTest, RecordThenReplayGivesTheSameWorldEveryFrameOnEveryShippedLevel) {
    const std::vector<std::filesystem::path> levels = shippedLevels();
    ASSERT_GE(levels.size(), 7u) << "six levels and win1";
    uint32_t seed = 11;
    for (const std::filesystem::path& level : levels) {
        const RecordedMatch match = playRandomMatch(level, seed++, REPLAY_FRAMES);
        const int32_t recordedScores[] = {players[0]->score, players[1]->score};
        // Through the file's bytes, and from whatever the recording left behind: entities, players, debris.
        const ReplayRead read = decodeReplay(encodeReplay(match.replay));
        ASSERT_TRUE(read.replay) << level.filename() << ": " << read.fault;
        const std::vector<uint64_t> replayed = replayDigests(*read.replay);
        EXPECT_EQ(firstDifferingFrame(match.digests, replayed), -1) << level.filename();
        EXPECT_EQ(players[0]->score, recordedScores[0]) << level.filename();
        EXPECT_EQ(players[1]->score, recordedScores[1]) << level.filename();
        std::printf("%s: scores %d and %d in %d frames\n", level.filename().c_str(), recordedScores[0],
                    recordedScores[1], REPLAY_FRAMES);
    }
}

// The screen's pixels as one number.
uint64_t screenHash() {
    SDL_Surface* screen = images[displaySlot];
    uint64_t hash = 1469598103934665603u;
    SDL_LockSurface(screen);
    const auto* bytes = static_cast<const uint8_t*>(screen->pixels);
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w * screen->format->BytesPerPixel; ++x)
            hash = (hash ^ bytes[y * screen->pitch + x]) * 1099511628211u;
    SDL_UnlockSurface(screen);
    return hash;
}

TEST_F(ReplayPlaybackTest, AReplayDrawsEveryFrameAsTheMatchDrewIt) {
    openTestScreen();
    const CurrentDirectory here(GAME_DIR);
    loadShippedPictures();
    std::vector<uint64_t> drawn;
    const auto draw = [&drawn] {
        drawMatchFrame();
        drawn.push_back(screenHash());
    };
    // The match draws from a fresh process's animation count; its length is no whole number of the
    // animation's 30-frame cycle, so a replay that went on counting from the match's last frame would
    // draw its animated items out of step.
    tileAnimCounter = 0;
    const RecordedMatch match = playRandomMatch("maps/factory.map", 21, 917, draw);
    const std::vector<uint64_t> played = drawn;
    drawn.clear();
    const ReplayRead read = decodeReplay(encodeReplay(match.replay));
    ASSERT_TRUE(read.replay) << read.fault;
    playReplayHeadless(*read.replay, [&draw](int32_t) { draw(); });
    EXPECT_EQ(firstDifferingFrame(played, drawn), -1);
    // The pictures really change from frame to frame, so equal trails say something.
    EXPECT_GT(std::set<uint64_t>(played.begin(), played.end()).size(), 300u);
    freeLoadedAssets();
    SDL_FreeSurface(gameFont);
    gameFont = nullptr;
}

// A level file shorter than its three layers leaves the rest of the map as it was; the game loads it into
// an empty map, so a replay must too, whatever was loaded before.
TEST_F(ReplayPlaybackTest, AShortLevelReplaysOnAnEmptyMap) {
    ScratchFolder folder;
    const std::string whole = textLevelFile(rowsFrom(20, {"  s   2   s  ~", "####  ######  ####", "", ""}));
    folder.write("short.map", whole.substr(0, 2 * mapCells * 2 + 2 * 22 * mapColumns));
    const RecordedMatch match = playRandomMatch(folder / "short.map", 5, 600);
    std::memset(tileMap.wall, 0xff, sizeof tileMap.wall);
    std::memset(tileMap.attribute, 0x02, sizeof tileMap.attribute);
    EXPECT_EQ(firstDifferingFrame(match.digests, replayDigests(match.replay)), -1);
}

TEST_F(ReplayPlaybackTest, EndsWhereTheRecordingEndsAndOnlyItsCommandsSteer) {
    const std::filesystem::path level = shippedLevels().front();
    RecordedMatch match = playRandomMatch(level, 3, 400);
    int32_t framesPlayed = 0;
    playReplayHeadless(match.replay, [&framesPlayed](int32_t frame) { framesPlayed = frame + 1; });
    EXPECT_EQ(framesPlayed, 400);
    EXPECT_EQ(frameCounter, 400);

    // One command changed, in a frame where the second player is in play to take it: the world is the
    // same up to that frame and differs from it on.
    int32_t inPlay = -1;
    playReplayHeadless(match.replay, [&inPlay](int32_t frame) {
        if (inPlay < 0 && frame >= 250 && players[1]->respawnTimer == 0)
            inPlay = frame + 1;
    });
    ASSERT_GT(inPlay, 0);
    PlayerCommand& changed = match.replay.commands[1][inPlay];
    changed.left = !changed.left;
    changed.right = false;
    EXPECT_EQ(firstDifferingFrame(match.digests, replayDigests(match.replay)), inPlay);
}

// A computer named in the recorded choices tries its moves at the match's start; none of that counts.
TEST_F(ReplayPlaybackTest, StatisticsCountOnlyThePlayedFrames) {
    RecordedMatch match = playRandomMatch(shippedLevels().front(), 9, 900);
    const std::string byKeyboard = replayStatisticsText(match.replay);
    Options computers;
    computers.players[0].control = computers.players[1].control = Control::computer;
    match.replay.optionsText = formatOptions(computers);
    EXPECT_EQ(replayStatisticsText(match.replay), byKeyboard);
}

// A hand-made replay may hold any positive frame rate: it is bounded as the settings' reader bounds it,
// so the pacing, the speeds and a computer's reaction time (frames of it) meet no overflow.
TEST_F(ReplayPlaybackTest, AFrameRatePastTheFastestIsBoundedAndAComputerStillStarts) {
    RecordedMatch match = playRandomMatch(shippedLevels().front(), 9, 300);
    Options computers;
    computers.players[0].control = computers.players[1].control = Control::computer;
    computers.players[1].skill = Skill::easy;
    match.replay.optionsText = formatOptions(computers);
    for (const int32_t fps : {fastestFps, fastestFps + 1, 1073741824, INT32_MAX}) {
        match.replay.settings.fps = fps;
        const std::string text = replayStatisticsText(match.replay);
        EXPECT_NE(text.find("\nframes 300 "), std::string::npos) << fps << "\n" << text;
        EXPECT_EQ(settings.fps, fastestFps) << fps;
    }
}

TEST(ReplayCommandLineTest, NamesAReplayToWatchOrToCount) {
    const struct {
        std::vector<const char*> arguments;
        std::string replay, statistics, fault;
    } cases[] = {
        {{"--replay", "replays/a.zrp"}, "replays/a.zrp", "", ""},
        {{"--statistics", "b c.zrp"}, "", "b c.zrp", ""},
        {{"--replay"}, "", "", "--replay takes the path of a replay file"},
        {{"--statistics", ""}, "", "", "--statistics takes the path of a replay file"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"./Zarbo"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.replayPath, c.replay) << c.arguments[0];
        EXPECT_EQ(line.statisticsPath, c.statistics) << c.arguments[0];
        EXPECT_EQ(line.fault, c.fault) << c.arguments[0];
    }
}

} // namespace
