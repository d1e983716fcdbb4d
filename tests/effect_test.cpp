// Effects: the lead-in frame, the run of frames each shown for `delay` updates, and the end.
#include "entities/effect.h"

#include "entities/entity.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The frame each draw pass shows, from the effect's making until the update pass removes it.
std::vector<int> framesShown(int firstFrame, int frameCount, int delay) {
    std::vector<int> shown;
    const Effect* effect = spawnEffect(300, 200, nullptr, firstFrame, frameCount, delay);
    while (entityHead && shown.size() < 1000) {
        shown.push_back(effect->frame);
        updateAll();
    }
    return shown;
}

std::vector<int> runs(std::initializer_list<std::pair<int, int>> frameAndLength) {
    std::vector<int> frames;
    for (const auto& [frame, length] : frameAndLength)
        frames.insert(frames.end(), length, frame);
    return frames;
}

class EffectTest : public ::testing::Test {
  protected:
    void SetUp() override { clearWorld(); }
    void TearDown() override { clearWorld(); }
};

TEST_F(EffectTest, TimelinesOfTheBlastTheBombCentreAndAnEffectWithoutDelay) {
    // Grenade blast: nothing for 5 updates, then frames 0 to 4 for 5 each, removed in the 30th update.
    EXPECT_EQ(framesShown(0, 5, 5), runs({{-1, 5}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}}));
    // Bomb centre: frame 26 for 50 updates.
    EXPECT_EQ(framesShown(27, 0, 50), runs({{26, 50}}));
    // The last cell of a bomb's arm: shown once.
    EXPECT_EQ(framesShown(28, 0, 0), runs({{27, 1}}));
    // A delay of 1 advances at every update as 0 does.
    EXPECT_EQ(framesShown(7, 2, 1), runs({{6, 1}, {7, 1}, {8, 1}}));
    // An arm cell k = 2 of a bomb's cross.
    EXPECT_EQ(framesShown(28, 0, 30), runs({{27, 30}}));
}

TEST_F(EffectTest, SpawnEffectPlacesTheEffectAndCountsDownFromTheDelay) {
    const Effect* effect = spawnEffect(123, 457, nullptr, 3, 4, 7);
    ASSERT_EQ(entityHead, effect);
    EXPECT_EQ(effect->x, 123);
    EXPECT_EQ(effect->y, 457);
    EXPECT_EQ(effect->frame, 2);
    EXPECT_EQ(effect->framesLeft, 5);
    EXPECT_EQ(effect->delay, 7);
    EXPECT_EQ(effect->countdown, 7);
    EXPECT_EQ(effect->age, 0);
    EXPECT_EQ(effect->passable, 1);
}

} // namespace
