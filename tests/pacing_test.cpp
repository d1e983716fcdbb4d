// Frame pacing worked out on simulated ticks: when frames leave the wait, with no real sleeping.
#include "match/pacing.h"

#include "files/settings.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs `frames` frames that each do `work` ms before the wait; returns the ticks at which they leave it.
std::vector<uint32_t> leaveTimes(int fps, uint32_t work, int frames) {
    settings = Settings{};
    settings.fps = fps;
    nextFrameTick = 0;
    std::vector<uint32_t> leaving;
    uint32_t now = 0;
    for (int frame = 0; frame < frames; ++frame) {
        now += frameSleep(now);
        leaving.push_back(now);
        now += work;
    }
    return leaving;
}

TEST(PacingTest, LightFramesAlternateBetweenAPeriodAndTheirOwnWork) {
    EXPECT_EQ(leaveTimes(50, 5, 6), (std::vector<uint32_t>{0, 20, 25, 45, 50, 70}));
}

TEST(PacingTest, FramesAsLongAsThePeriodNeverWait) {
    EXPECT_EQ(leaveTimes(50, 20, 4), (std::vector<uint32_t>{0, 20, 40, 60}));
    EXPECT_EQ(leaveTimes(100, 30, 3), (std::vector<uint32_t>{0, 30, 60}));
}

TEST(PacingTest, PeriodIsAWholeNumberOfMilliseconds) {
    // 1000 / 60 is 16 ms, not 16.7.
    EXPECT_EQ(leaveTimes(60, 1, 5), (std::vector<uint32_t>{0, 16, 17, 33, 34}));
    EXPECT_EQ(leaveTimes(10, 1, 4), (std::vector<uint32_t>{0, 100, 101, 201}));
}

TEST(PacingTest, WaitFrameSleepsUntilThePeriodHasPassed) {
    openTestScreen();
    settings = Settings{};
    settings.fps = 10;
    nextFrameTick = 0;
    const Uint32 start = SDL_GetTicks();
    waitFrame();
    waitFrame();
    // SDL counts its ticks on the raw monotonic clock and sleeps on the adjusted one; the two can part by a
    // fraction of a millisecond over a sleep, which can show as one tick less.
    EXPECT_GE(SDL_GetTicks() - start, 99u) << "the second frame waits out the first one's 100 ms";
}

} // namespace
