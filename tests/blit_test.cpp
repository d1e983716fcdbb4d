// Tiles, sprite frames and clipping, drawn onto the real 16-bit screen of the dummy driver.
#include "render/blit.h"

#include "startup/assets.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const Uint32 white = 0xFFFF;

// A sheet of square cells, 8 a row; cell n is painted with palette index n + 1.
SDL_Surface* cellSheet(int width, int height, int side) {
    return loadFixture(
        makeIndexedImage(width, height, [side](int x, int y) { return 1 + (y / side) * 8 + x / side; }), 0);
}

class BlitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        fillScreen(white);
    }
};

TEST_F(BlitTest, TileIndexSelectsItsSquareAndTheBoundKeepsReadsInsideTheSheet) {
    // The bound is height * 8 / 20. On a sheet 100 high, tile 40 passes it and lies wholly below the
    // sheet. On one 90 high the last row is half a tile: the bound 36 lets tiles 32 to 36 draw their
    // top 10 rows and stops tile 37, although half of it lies inside the sheet too.
    SDL_Surface* whole = cellSheet(160, 100, 20);
    SDL_Surface* partial = cellSheet(160, 90, 20);
    struct Case {
        SDL_Surface* sheet;
        int index;
        int rowsDrawn;
    } cases[] = {{whole, 0, 20},    {whole, 7, 20},    {whole, 9, 20},   {whole, 39, 20},
                 {whole, 40, 0},    {whole, 41, 0},    {whole, -1, 0},   {partial, 31, 20},
                 {partial, 32, 10}, {partial, 36, 10}, {partial, 37, 0}, {partial, 39, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("sheet height " + std::to_string(c.sheet->h) + ", tile " + std::to_string(c.index));
        fillScreen(white);
        drawTile(100, 60, c.sheet, c.index);
        const Uint32 tile = screenValue(c.index + 1);
        EXPECT_EQ(screenPixel(100, 60), c.rowsDrawn > 0 ? tile : white);
        EXPECT_EQ(screenPixel(119, 69), c.rowsDrawn > 0 ? tile : white);
        EXPECT_EQ(screenPixel(100, 70), c.rowsDrawn > 10 ? tile : white);
        EXPECT_EQ(screenPixel(119, 79), c.rowsDrawn > 10 ? tile : white);
        EXPECT_EQ(pixelsOtherThan(white), 20 * c.rowsDrawn) << "nothing beside the tile";
    }
    SDL_FreeSurface(whole);
    SDL_FreeSurface(partial);
}

TEST_F(BlitTest, SpriteFrameSideFollowsTheSheetWidth) {
    SDL_Surface* narrow = cellSheet(160, 120, 20);
    drawSprite(0, 20, narrow, 9);
    EXPECT_EQ(screenPixel(0, 20), screenValue(10));
    EXPECT_EQ(screenPixel(19, 39), screenValue(10));
    EXPECT_EQ(screenPixel(20, 40), white);

    SDL_Surface* wide = cellSheet(320, 240, 40);
    fillScreen(white);
    drawSprite(200, 200, wide, 9);
    EXPECT_EQ(screenPixel(200, 200), screenValue(10));
    EXPECT_EQ(screenPixel(239, 239), screenValue(10));
    EXPECT_EQ(screenPixel(240, 240), white);
    SDL_FreeSurface(narrow);
    SDL_FreeSurface(wide);
}

TEST_F(BlitTest, NegativeFramesFramesPastTheSheetAndEmptySlotsDrawNothing) {
    SDL_Surface* sheet = cellSheet(160, 120, 20);
    for (int frame : {-1, 48, 200, 100000}) {
        drawSprite(300, 300, sheet, frame);
        EXPECT_EQ(screenPixel(305, 305), white) << "frame " << frame;
    }
    drawSprite(300, 300, nullptr, 0);
    drawTile(300, 300, nullptr, 0);
    drawImage(300, 300, nullptr);
    EXPECT_EQ(pixelsOtherThan(white), 0);
    SDL_FreeSurface(sheet);
}

TEST_F(BlitTest, SquaresAtTheScreenEdgesAreClipped) {
    SDL_Surface* sheet = cellSheet(160, 100, 20);
    drawTile(-5, 100, sheet, 3);
    EXPECT_EQ(screenPixel(0, 100), screenValue(4));
    EXPECT_EQ(screenPixel(14, 119), screenValue(4));
    EXPECT_EQ(screenPixel(15, 100), white);

    drawSprite(630, 470, sheet, 5);
    EXPECT_EQ(screenPixel(630, 470), screenValue(6));
    EXPECT_EQ(screenPixel(639, 479), screenValue(6));
    EXPECT_EQ(screenPixel(629, 470), white);

    const int drawn = pixelsOtherThan(white);
    drawTile(-20000, 30000, sheet, 3);
    drawSprite(40000, -40000, sheet, 3);
    drawTile(640, 100, sheet, 3);
    drawSprite(100, -20, sheet, 3);
    EXPECT_EQ(pixelsOtherThan(white), drawn) << "squares wholly off the screen draw nothing";
    SDL_FreeSurface(sheet);
}

TEST_F(BlitTest, ColourKeyedPixelsLeaveTheScreenUntouched) {
    // Mode 1 keys out the top-left pixel's index (0 here); the rest of the square is index 5.
    SDL_Surface* keyed =
        loadFixture(makeIndexedImage(20, 20, [](int x, int y) { return x < 10 && y < 10 ? 0 : 5; }), 1);
    SDL_Surface* opaque =
        loadFixture(makeIndexedImage(20, 20, [](int x, int y) { return x < 10 && y < 10 ? 0 : 5; }), 0);
    drawImage(0, 0, keyed);
    EXPECT_EQ(screenPixel(2, 2), white);
    EXPECT_EQ(screenPixel(15, 15), screenValue(5));
    drawImage(100, 0, opaque);
    EXPECT_EQ(screenPixel(102, 2), screenValue(0));
    SDL_FreeSurface(keyed);
    SDL_FreeSurface(opaque);
}

} // namespace
