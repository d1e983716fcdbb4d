// Bitmap text: glyph cells for ASCII and the code page's letters, alignment, blanks, and bytes without a
// glyph.
#include "render/font.h"

#include "platform/assets.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const Uint32 white = 0xFFFF;
const char czechLetters[] = "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xEF\xF2\xF3\x9D\xFA\xF9";

// The fixture font is 939 pixels wide: glyphs are 9 pixels apart while their cells start at
// (n * 939) / 94, so a cell found by n * 9, or centring by whole glyphs, lands elsewhere.
constexpr int glyphWidth = 9;

// Every letter of row 1: the small Czech ones, then the rest of the code page's letters.
const std::string rowOneLetters =
    std::string(czechLetters) +
    "\x8A\x8C\x8D\x8E\x8F\x9C\x9F\xA3\xA5\xAA\xAF\xB3\xB5\xB9\xBA\xBC\xBE\xBF\xC0\xC1\xC2\xC3\xC4\xC5"
    "\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE"
    "\xDF\xE0\xE2\xE3\xE4\xE5\xE6\xE7\xEA\xEB\xEE\xF0\xF1\xF4\xF5\xF6\xFB\xFC\xFE";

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

// After the small Czech letters row 1 holds every other letter of Windows-1250 in code order; marks,
// signs and the bytes the code page leaves out have no glyph.
TEST_F(FontTest, TheCodePagesOtherLettersFollowInRowOne) {
    const struct {
        char byte;
        int cell; // in row 1; -1 for no glyph
        const char* what;
    } cases[] = {
        {'\x8A', 15, "S with caron, the first"}, {'\x8E', 18, "Z with caron"},
        {'\xC1', 34, "A with acute"},           {'\xC8', 41, "C with caron"},
        {'\xDD', 61, "Y with acute"},           {'\xFE', 81, "t with cedilla, the last"},
        {'\xA1', -1, "the caron alone"},        {'\xD7', -1, "the times sign"},
        {'\x81', -1, "a byte the code page leaves out"},
    };
    for (const auto& c : cases) {
        fillScreen(white);
        const char text[] = {c.byte, 'A', '\0'};
        drawText(screen(), keyed, 0, 100, text, 0);
        EXPECT_EQ(glyphAt(0, 100), c.cell < 0 ? white : screenValue(95 + c.cell)) << c.what;
        EXPECT_EQ(glyphAt(glyphWidth, 100), screenValue(asciiIndex('A'))) << c.what;
    }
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
        if (rowOneLetters.find(char(b)) == std::string::npos)
            text += char(b);
    const int cells = static_cast<int>(text.size());
    text += "A";
    drawText(screen(), opaque, 0, 200, text.c_str(), 0);
    const int drawn = pixelsOtherThan(white);
    expectOpaqueCellAt(cells * glyphWidth, 200, asciiIndex('A'), "A after every byte without a glyph");
    fillScreen(white);
    drawText(screen(), opaque, cells * glyphWidth, 200, "A", 0);
    EXPECT_EQ(pixelsOtherThan(white), drawn) << "the bytes before the A drew nothing";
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
