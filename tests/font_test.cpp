// Bitmap text: glyph cells for ASCII and Czech letters, alignment, blanks, and bytes without a glyph.
#include "render/font.h"

#include "startup/assets.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const Uint32 white = 0xFFFF;

// A 940 x 40 font (cells 10 x 20). Cell n of row 0 is palette index 1 + n, cell k of row 1 is
// 95 + k; every cell keeps a one-pixel frame of index 0 along its top and left edges, so the
// top-left pixel of the image is the background that colour-key mode 1 makes transparent.
SDL_Surface* fixtureFont(int mode) {
    return loadFixture(makeIndexedImage(940, 40,
                                        [](int x, int y) {
                                            if (x % 10 == 0 || y % 20 == 0)
                                                return 0;
                                            return y < 20 ? 1 + x / 10 : 95 + x / 10;
                                        }),
                       mode);
}

class FontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        fillScreen(white);
        opaque = fixtureFont(0);
        keyed = fixtureFont(1);
    }
    void TearDown() override {
        SDL_FreeSurface(opaque);
        SDL_FreeSurface(keyed);
    }
    // The glyph drawn in the cell whose top-left corner is at (x, y): its inner pixel.
    static Uint32 glyphAt(int x, int y) { return screenPixel(x + 5, y + 10); }

    SDL_Surface* screen() { return images[displaySlot]; }
    SDL_Surface* opaque = nullptr;
    SDL_Surface* keyed = nullptr;
};

TEST_F(FontTest, AsciiBytesUseRowZeroInCodeOrder) {
    drawText(screen(), keyed, 0, 0, "!A~", 0);
    EXPECT_EQ(glyphAt(0, 0), screenValue(1));
    EXPECT_EQ(glyphAt(10, 0), screenValue(1 + 'A' - 33));
    EXPECT_EQ(glyphAt(20, 0), screenValue(94));
    EXPECT_EQ(glyphAt(30, 0), white);
}

TEST_F(FontTest, CzechLettersUseRowOneInTheirOrder) {
    const std::string letters = "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xEF\xF2\xF3\x9D\xFA\xF9";
    drawText(screen(), keyed, 0, 100, letters.c_str(), 0);
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(glyphAt(10 * k, 100), screenValue(95 + k)) << "letter " << k;
}

TEST_F(FontTest, AlignmentFlagsMoveThePenByHalfARowAndHalfTheText) {
    struct Case {
        int flags;
        int x, y;
        int left, top;
    } cases[] = {
        {0, 320, 100, 320, 100},
        {1, 320, 100, 320, 90},
        {2, 320, 100, 295, 100},
        {3, 320, 100, 295, 90},
    };
    for (const Case& c : cases) {
        fillScreen(white);
        drawText(screen(), keyed, c.x, c.y, "AAAAA", c.flags);
        EXPECT_EQ(glyphAt(c.left, c.top), screenValue(1 + 'A' - 33)) << "flags " << c.flags;
        EXPECT_EQ(glyphAt(c.left + 40, c.top), screenValue(1 + 'A' - 33)) << "flags " << c.flags;
        EXPECT_EQ(glyphAt(c.left + 50, c.top), white) << "flags " << c.flags;
        EXPECT_EQ(screenPixel(c.left - 1, c.top + 10), white) << "flags " << c.flags;
    }
}

TEST_F(FontTest, BlanksAreBlackBoxesOnlyWithTheOpaqueFace) {
    drawText(screen(), opaque, 0, 0, " \t\nA", 0);
    for (int cell = 0; cell < 3; ++cell) {
        EXPECT_EQ(screenPixel(10 * cell, 0), screenValue(0, 0, 0)) << "cell " << cell;
        EXPECT_EQ(glyphAt(10 * cell, 0), screenValue(0, 0, 0)) << "cell " << cell;
    }
    EXPECT_EQ(glyphAt(30, 0), screenValue(1 + 'A' - 33));

    drawText(screen(), keyed, 0, 100, " \t\nA", 0);
    EXPECT_EQ(glyphAt(0, 100), white);
    EXPECT_EQ(glyphAt(20, 100), white);
    EXPECT_EQ(glyphAt(30, 100), screenValue(1 + 'A' - 33));
    // The keyed face shows its glyph's frame pixels as transparent too.
    EXPECT_EQ(screenPixel(30, 100), white);
}

TEST_F(FontTest, BytesWithoutAGlyphTakeACellAndDrawNothing) {
    std::string text;
    for (int b = 127; b <= 255; ++b)
        if (std::string("\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xEF\xF2\xF3\x9D\xFA\xF9").find(char(b)) ==
            std::string::npos)
            text += char(b);
    const int cells = static_cast<int>(text.size());
    text += "A";
    drawText(screen(), keyed, 0, 200, text.c_str(), 0);
    for (int x = 0; x < 10 * cells && x < 640; x += 5)
        EXPECT_EQ(screenPixel(x, 210), white) << "x " << x;
    drawText(screen(), keyed, 0, 300, (text.substr(0, 3) + "A").c_str(), 0);
    EXPECT_EQ(glyphAt(30, 300), screenValue(1 + 'A' - 33));
}

TEST_F(FontTest, TextRunningOffTheScreenIsClippedAndMissingFontsDrawNothing) {
    drawText(screen(), keyed, 630, 470, "AAAA", 0);
    EXPECT_EQ(screenPixel(635, 475), screenValue(1 + 'A' - 33));
    drawText(screen(), keyed, -30000, 0, std::string(200, 'A').c_str(), 0);
    drawText(screen(), nullptr, 0, 0, "A", 0);
    EXPECT_EQ(glyphAt(0, 0), white);
    drawText(screen(), keyed, 100, 100, "", 3);
    EXPECT_EQ(glyphAt(100, 100), white);
}

} // namespace
