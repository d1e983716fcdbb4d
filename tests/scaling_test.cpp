// The window's scale factor: the largest whole multiple of 640 x 480 that leaves the desktop room to spare.
#include "platform/scaling.h"

#include <gtest/gtest.h>

namespace {

struct DesktopCase {
    int width, height, factor;
};

TEST(WindowScaleTest, LargestWholeFactorThatLeavesRoomOnTheDesktop) {
    const DesktopCase cases[] = {
        {1024, 768, 1},
        {1920, 1080, 2},
        {3840, 2160, 4},
        {2560, 1440, 2},
        {2560, 1600, 3},
        {1280, 1024, 1},
        {7680, 4320, 8},
        // 2x needs 1380 x 1060: each side one pixel short stays at 1x.
        {1380, 1060, 2},
        {1379, 1060, 1},
        {1380, 1059, 1},
        // 4x needs 2660 x 2020: the side with less room decides.
        {2660, 2020, 4},
        {2659, 2160, 3},
        {3840, 2019, 3},
        // Smaller than one window, or a size SDL could not tell: never below 1.
        {640, 480, 1},
        {320, 200, 1},
        {0, 0, 1},
        {-5, 1080, 1},
    };
    for (const DesktopCase& c : cases)
        EXPECT_EQ(windowScale(c.width, c.height), c.factor) << c.width << " x " << c.height;
}

// A factor the player chose is taken where it fits; a larger one gives the largest that fits.
TEST(ScalingTest, AChosenFactorIsTakenWhereItFits) {
    const struct {
        int width, height, chosen, factor;
    } cases[] = {
        {1920, 1080, 1, 1}, {1920, 1080, 2, 2}, {1920, 1080, 3, 2}, {3840, 2160, 3, 3},
        {2660, 2020, 3, 3}, {2659, 2020, 3, 3}, {1380, 1060, 3, 2}, {1379, 1060, 2, 1},
        {640, 480, 3, 1},   {1920, 1080, 0, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowScale(c.width, c.height, c.chosen), c.factor)
            << c.width << " x " << c.height << " chosen " << c.chosen;
}

} // namespace
