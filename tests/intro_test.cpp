// The intro's turns: the title half and the word of each language, and the pause at the turning point.
#include "screens/intro.h"

#include "files/settings.h"
#include "platform/assets.h"
#include "render/font.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

constexpr int upperHalfIndex = 20, lowerHalfIndex = 21;

class IntroTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        settings = Settings{};
        // A 61 x 31 title: 15 rows a half (the middle row belongs to neither), drawn opaque.
        images[titlePicture] = loadFixture(
            makeIndexedImage(61, 31, [](int, int y) { return y < 15 ? upperHalfIndex : lowerHalfIndex; }), 0);
        introFont = fixtureFont(0);
    }
    void TearDown() override {
        freeLoadedAssets();
        SDL_FreeSurface(introFont);
        introFont = nullptr;
    }
};

TEST_F(IntroTest, EachLanguageShowsItsWordAndItsTitleHalf) {
    // Language 0 is Czech; 1 is English; any other value is English words with the upper title half.
    struct Case {
        int language;
        char firstLetter;
        int wordLeft; // 330 less half the word: (939 * 6) / 188 = 29 for "Uvádí ", (939 * 8) / 188 = 39 for
                      // "Present "
        int titleIndex;
    } cases[] = {{0, 'U', 301, upperHalfIndex}, {1, 'P', 291, lowerHalfIndex}, {2, 'P', 291, upperHalfIndex}};
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        settings.language = c.language;

        IntroState slidingIn{11, false};
        EXPECT_TRUE(playIntroTurn(slidingIn));
        EXPECT_EQ(slidingIn.counter, 10);
        // The word is centred both ways on (320 + 10, 180): its top at 180 - 40 / 4.
        EXPECT_EQ(screenPixel(c.wordLeft - 1, 171), screenValue(0, 0, 0));
        EXPECT_EQ(screenPixel(c.wordLeft, 171), screenValue(0));
        EXPECT_EQ(screenPixel(c.wordLeft + 1, 171), screenValue(1 + c.firstLetter - '!'));

        IntroState lastTurn{399, true};
        EXPECT_FALSE(playIntroTurn(lastTurn)) << "the turn that reaches 400 is the last";
        // The title half ends with its top-left corner at (320 - 61 / 2, 200 - 15 / 4).
        EXPECT_EQ(screenPixel(290, 197), screenValue(c.titleIndex));
        EXPECT_EQ(screenPixel(350, 211), screenValue(c.titleIndex));
        EXPECT_EQ(screenPixel(289, 197), screenValue(0, 0, 0));
        EXPECT_EQ(screenPixel(290, 196), screenValue(0, 0, 0));
        EXPECT_EQ(screenPixel(290, 212), screenValue(0, 0, 0)) << "only one half is drawn";
    }
}

TEST_F(IntroTest, TheTurnThatReachesZeroPausesForASecondAndTurnsBack) {
    IntroState state{1, false};
    const Uint32 start = SDL_GetTicks();
    EXPECT_TRUE(playIntroTurn(state));
    EXPECT_GE(SDL_GetTicks() - start, 1000u);
    EXPECT_EQ(state.counter, 0);
    EXPECT_TRUE(state.slidingOut);
    EXPECT_TRUE(playIntroTurn(state));
    EXPECT_EQ(state.counter, 1);
}

} // namespace
