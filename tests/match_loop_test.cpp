// One recording played through each way a match is played (the live loop with the recording as its
// source, the viewer, headless) gives the world it gave when it was recorded, and the viewer's keys act
// in the match and on the victory screen after it.
#include "entities/entity.h"
#include "files/settings.h"
#include "match/frame_loop.h"
#include "match/live_clock.h"
#include "match/match.h"
#include "platform/assets.h"
#include "recorded_match.h"
#include "render/blit.h"
#include "render/font.h"
#include "replay/playback.h"
#include "replay/watch.h"
#include "replay/world_digest.h"
#include "test_support.h"
#include "world_fixture.h"

#include "frame_scenes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

// The world digest after each step.
class DigestTrail : public FrameWatcher {
  public:
    void advanced() override { digests.push_back(worldDigest()); }
    std::vector<uint64_t> digests;
};

void pressKey(SDLKey key) {
    SDL_Event press{};
    press.type = press.key.type = SDL_KEYDOWN;
    press.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&press), 0);
}

// Every path draws with the shipped pictures loaded, the headless one included, so the world each
// makes is the same whatever the pictures add to it.
class MatchLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        SDL_Event ignored;
        while (SDL_PollEvent(&ignored)) {
        }
        loadShippedPictures();
    }
    void TearDown() override {
        frameCounter = 0;
        clearWorld();
        freeLoadedAssets();
        SDL_FreeSurface(gameFont);
        gameFont = nullptr;
    }
    // A busy recorded match on the factory at the fastest frame rate, so that the live pacing waits
    // about a millisecond a frame; the victory screen after it is `victoryFrames` long.
    static Replay recordedFactory(int frames, uint32_t victoryFrames, std::vector<uint64_t>& digests) {
        RecordedMatch match = playRandomMatch("maps/factory.map", 41, frames);
        match.replay.settings.fps = fastestFps;
        match.replay.victoryFrames = victoryFrames;
        digests = match.digests;
        return match.replay;
    }
    const CurrentDirectory here{GAME_DIR};
};

TEST_F(MatchLoopTest, OneRecordingGivesTheSameWorldLiveWatchedAndHeadless) {
    std::vector<uint64_t> recorded;
    const Replay replay = recordedFactory(1203, 0, recorded);
    ASSERT_GT(std::set<uint64_t>(recorded.begin(), recorded.end()).size(), 1000u) << "a world that changes";

    ASSERT_TRUE(startReplayMatch(replay));
    ReplaySource source(replay);
    LiveClock live(true);
    DigestTrail played;
    playFrames(playedMatch, source, live, played);
    EXPECT_EQ(firstDifferingFrame(recorded, played.digests), -1) << "the live loop";

    DigestTrail watched;
    ASSERT_TRUE(watchReplay(replay, watched));
    EXPECT_EQ(firstDifferingFrame(recorded, watched.digests), -1) << "the viewer";

    EXPECT_EQ(firstDifferingFrame(recorded, replayDigests(replay)), -1) << "headless";
}

// Presses keys after given steps of a watched replay (counted over the match and the victory screen),
// and notes the frame rate the viewer then paces at and the middle of the viewer's line as shown.
class KeysAtSteps : public FrameWatcher {
  public:
    explicit KeysAtSteps(std::map<int, std::vector<SDLKey>> keys) : keys_(std::move(keys)) {}
    void advanced() override {
        ++steps;
        fpsAfter.push_back(settings.fps);
        lineMiddle.push_back(shownLineMiddle());
        for (SDLKey key : keys_[steps])
            pressKey(key);
    }
    // The pixels of the middle of the bottom line, where the viewer writes the word for a pause.
    static std::vector<Uint32> shownLineMiddle() {
        std::vector<Uint32> pixels;
        for (int y = 460; y < 480; ++y)
            for (int x = 220; x < 420; ++x)
                pixels.push_back(screenPixel(x, y));
        return pixels;
    }
    int steps = 0;
    std::vector<int32_t> fpsAfter;
    std::vector<std::vector<Uint32>> lineMiddle;

  private:
    std::map<int, std::vector<SDLKey>> keys_;
};

TEST_F(MatchLoopTest, TheViewersSpeedKeysActInTheMatchAndOnTheVictoryScreen) {
    std::vector<uint64_t> recorded;
    const Replay replay = recordedFactory(120, 90, recorded);
    // Each key is taken at the start of the frame after the step it follows.
    KeysAtSteps keys({{10, {SDLK_4}}, {20, {SDLK_2}}, {30, {SDLK_1}},
                      {130, {SDLK_2}}, {140, {SDLK_4}}, {150, {SDLK_1}}, {160, {SDLK_4}}});
    ASSERT_TRUE(watchReplay(replay, keys));
    ASSERT_EQ(keys.steps, 210) << "the whole match and its recorded victory screen";
    const struct {
        int step;
        int32_t speed;
    } cases[] = {{10, 1}, {11, 4}, {20, 4}, {21, 2}, {31, 1},   {125, 1},
                 {131, 2}, {141, 4}, {151, 1}, {161, 4}, {210, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(keys.fpsAfter[c.step - 1], fastestFps * c.speed) << "after step " << c.step;
}

TEST_F(MatchLoopTest, OnTheVictoryScreenSpacePausesRightStepsAndEscapeStops) {
    std::vector<uint64_t> recorded;
    const Replay replay = recordedFactory(60, 500, recorded);
    // Paused and stepped at once after step 80, stepped again, then going on; Escape after step 100.
    KeysAtSteps keys({{80, {SDLK_SPACE, SDLK_RIGHT}}, {81, {SDLK_RIGHT}}, {82, {SDLK_SPACE}}, {100, {SDLK_ESCAPE}}});
    ASSERT_TRUE(watchReplay(replay, keys));
    EXPECT_EQ(keys.steps, 100) << "Escape ends the watching with no frame more";

    // The line as the viewer shows it while paused: black with the word in the middle.
    fillBlack(0, 460, screenWidth, screenHeight - 460);
    drawText(images[displaySlot], gameFont, screenWidth / 2, 462, settings.language == 0 ? "PAUZA" : "PAUSED",
             centreHorizontally);
    const std::vector<Uint32> pausedLine = KeysAtSteps::shownLineMiddle();
    EXPECT_EQ(keys.lineMiddle[80], pausedLine) << "step 81, taken while paused";
    EXPECT_EQ(keys.lineMiddle[81], pausedLine) << "step 82, taken while paused";
    // Space is taken after the frame that ends the pause is shown; the next one shows the match going on.
    EXPECT_NE(keys.lineMiddle[83], pausedLine) << "step 84, unpaused";
    EXPECT_NE(keys.lineMiddle[79], pausedLine) << "before the pause";
}

} // namespace
