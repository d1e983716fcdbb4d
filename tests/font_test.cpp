// Bitmap text: glyph cells for ASCII and Czech letters, alignment, blanks, and bytes without a glyph.
#include "render/font.h"

#include "startup/assets.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const Uint32 white = 0xFFFF;
const char czechLetters[] = "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xEF\xF2\xF3\x9D\xFA\xF9";

// The fixture font is 939 pixels wide: glyphs are 9 pixels apart while their cells start at
// (n * 939) / 94, so a cell found by n * 9, or centring by whole glyphs, lands elsewhere.
constexpr int glyphWidth = 9;

int asciiIndex(char c) {
    return 1 + c - '!';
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
    // The glyph drawn in the cell whose top-left corner is at (x, y): a pixel inside its frame.
    static Uint32 glyphAt(int x, int y) { return screenPixel(x + 5, y + 10); }

    // An opaque glyph whose cell corner is exactly at (x, y): its frame there, its colour one pixel in,
    // and nothing of it above.
    static void expectOpaqueCellAt(int x, int y, int index, const std::string& what) {
        EXPECT_EQ(screenPixel(x + 1, y - 1), white) << what;
        EXPECT_EQ(screenPixel(x, y + 1), screenValue(0)) << what;
        EXPECT_EQ(screenPixel(x + 1, y), screenValue(0)) << what;
        EXPECT_EQ(screenPixel(x + 1, y + 1), screenValue(index)) << what;
        EXPECT_EQ(screenPixel(x + glyphWidth - 1, y + 19), screenValue(index)) << what;
    }

    SDL_Surface* screen() { return images[displaySlot]; }
    SDL_Surface* opaque = nullptr;
    SDL_Surface* keyed = nullptr;
};

TEST_F(FontTest, AsciiBytesUseRowZeroInCodeOrder) {
    drawText(screen(), opaque, 50, 40, "!A~", 0);
    expectOpaqueCellAt(50, 40, asciiIndex('!'), "!");
    expectOpaqueCellAt(50 + glyphWidth, 40, asciiIndex('A'), "A");
    expectOpaqueCellAt(50 + 2 * glyphWidth, 40, asciiIndex('~'), "~");
    EXPECT_EQ(screenPixel(49, 41), white);
    EXPECT_EQ(screenPixel(50 + 3 * glyphWidth, 50), white);
}

TEST_F(FontTest, CzechLettersUseRowOneInTheirOrder) {
    drawText(screen(), opaque, 0, 100, czechLetters, 0);
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(glyphAt(glyphWidth * k, 100), screenValue(95 + k)) << "letter " << k;
    expectOpaqueCellAt(6 * glyphWidth, 100, 95 + 6, "the letter a with acute");
}

TEST_F(FontTest, AlignmentFlagsMoveThePenByAQuarterOfTheHeightAndHalfTheTextWidth) {
    // Five glyphs of a 939-pixel font: (939 * 5) / 188 = 24, where whole glyphs would give 22.
    struct Case {
        int flags;
        int left, top;
    } cases[] = {{0, 320, 100}, {1, 320, 90}, {2, 296, 100}, {3, 296, 90}};
    for (const Case& c : cases) {
        fillScreen(white);
        drawText(screen(), opaque, 320, 100, "AAAAA", c.flags);
        expectOpaqueCellAt(c.left, c.top, asciiIndex('A'), "flags " + std::to_string(c.flags));
        EXPECT_EQ(screenPixel(c.left - 1, c.top + 1), white) << "flags " << c.flags;
        expectOpaqueCellAt(c.left + 4 * glyphWidth, c.top, asciiIndex('A'),
                           "last, flags " + std::to_string(c.flags));
        EXPECT_EQ(screenPixel(c.left + 5 * glyphWidth, c.top + 10), white) << "flags " << c.flags;
    }
}

TEST_F(FontTest, BlanksAreBlackBoxesOnlyWithTheOpaqueFace) {
    drawText(screen(), opaque, 50, 40, " \t\nA", 0);
    const Uint32 black = screenValue(0, 0, 0);
    for (int cell = 0; cell < 3; ++cell) {
        EXPECT_EQ(screenPixel(50 + glyphWidth * cell, 40), black) << "cell " << cell;
        EXPECT_EQ(screenPixel(50 + glyphWidth * cell + glyphWidth - 1, 59), black) << "cell " << cell;
    }
    EXPECT_EQ(screenPixel(49, 40), white);
    EXPECT_EQ(screenPixel(50, 60), white) << "a blank box is one row high";
    expectOpaqueCellAt(50 + 3 * glyphWidth, 40, asciiIndex('A'), "A after three blanks");

    drawText(screen(), keyed, 0, 100, " \t\nA", 0);
    EXPECT_EQ(glyphAt(0, 100), white);
    EXPECT_EQ(glyphAt(2 * glyphWidth, 100), white);
    EXPECT_EQ(glyphAt(3 * glyphWidth, 100), screenValue(asciiIndex('A')));
    // The keyed face shows its glyph's frame pixels as transparent too.
    EXPECT_EQ(screenPixel(3 * glyphWidth, 101), white);
}

TEST_F(FontTest, BytesWithoutAGlyphTakeACellAndDrawNothing) {
    std::string text;
    for (int b = 127; b <= 255; ++b)
        if (std::string(czechLetters).find(char(b)) == std::string::npos)
            text += char(b);
    const int cells = static_cast<int>(text.size());
    text += "A";
    drawText(screen(), opaque, 0, 200, text.c_str(), 0);
    EXPECT_EQ(pixelsOtherThan(white), 0) << "the A lies beyond the screen's right edge";
    drawText(screen(), opaque, 0, 300, (text.substr(0, 3) + "A").c_str(), 0);
    expectOpaqueCellAt(3 * glyphWidth, 300, asciiIndex('A'), "A after three bytes without a glyph");
    EXPECT_GT(cells * glyphWidth, 640);
}

TEST_F(FontTest, TextRunningOffTheScreenIsClippedAndMissingFontsDrawNothing) {
    drawText(screen(), keyed, 630, 470, "AAAA", 0);
    EXPECT_EQ(screenPixel(635, 475), screenValue(asciiIndex('A')));
    const int drawn = pixelsOtherThan(white);
    EXPECT_GT(drawn, 0);
    drawText(screen(), keyed, -30000, 0, std::string(200, 'A').c_str(), 0);
    drawText(screen(), keyed, 0, 30000, "AAAA", 0);
    drawText(screen(), nullptr, 0, 0, "A", 0);
    drawText(screen(), keyed, 100, 100, "", 3);
    // A font picture narrower than its 94 cells has cells of no width: nothing drawn, nothing read beyond it.
    SDL_Surface* tiny = loadFixture(makeIndexedImage(93, 3, [](int x, int) { return 1 + x; }), 1);
    drawText(screen(), tiny, 100, 100, "AZ\xEC~", 3);
    SDL_FreeSurface(tiny);
    EXPECT_EQ(pixelsOtherThan(white), drawn) << "nothing else was drawn";
}

} // namespace
