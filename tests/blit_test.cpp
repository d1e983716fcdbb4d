// Tiles, sprite frames and clipping, drawn onto the real 16-bit screen of the dummy driver.
#include "render/blit.h"

#include "platform/assets.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Draws with the blitting functions and reads the screen back to see which pixels changed. The
// tile, sprite and image tests paint cells of known colour onto a white screen, then probe single
// pixels or count those no longer white. The region and black-fill tests draw the same shape twice
// over an identical patterned background, once with the function under test and once with SDL, and
// compare the whole screen. They share the screen surface and its clip rectangle, so the tests
// that narrow the clip widen it again before they end.
const Uint32 white = 0xFFFF;

// A sheet of square cells, 8 a row; cell n is painted with palette index n + 1.
SDL_Surface* cellSheet(int width, int height, int side) {
    // With side 20, pixel (25, 45) lies in column 1 of row 2, cell 17, and gets index 1 + 2 * 8 +
    // 1 = 18. Mode 0 loads the sheet without a colour key. The caller frees the surface.
    return loadFixture(
        makeIndexedImage(width, height, [side](int x, int y) { return 1 + (y / side) * 8 + x / side; }), 0);
}

class BlitTest : public ::testing::Test {
  protected:
    // Runs before each test, so none sees what another drew. The screen has to be open before it
    // can be filled.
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
        // The count below covers the whole screen, so the previous case's tile has to be wiped
        // first.
        fillScreen(white);
        drawTile(100, 60, c.sheet, c.index);
        // For tile -1 this looks up index 0, but the value goes unused, because a case with no
        // rows drawn expects white.
        const Uint32 tile = screenValue(c.index + 1);
        EXPECT_EQ(screenPixel(100, 60), c.rowsDrawn > 0 ? tile : white);
        EXPECT_EQ(screenPixel(119, 69), c.rowsDrawn > 0 ? tile : white);
        // Row 70 is the tile's eleventh. A tile cut to 10 rows ends at row 69, so here the screen
        // must still be white.
        EXPECT_EQ(screenPixel(100, 70), c.rowsDrawn > 10 ? tile : white);
        EXPECT_EQ(screenPixel(119, 79), c.rowsDrawn > 10 ? tile : white);
        EXPECT_EQ(pixelsOtherThan(white), 20 * c.rowsDrawn) << "nothing beside the tile";
    }
    SDL_FreeSurface(whole);
    SDL_FreeSurface(partial);
}

TEST_F(BlitTest, SpriteFrameSideFollowsTheSheetWidth) {
    // 160 / 8 gives frames of 20 pixels. Frame 9 is column 1 of row 1, painted with index 10.
    SDL_Surface* narrow = cellSheet(160, 120, 20);
    drawSprite(0, 20, narrow, 9);
    EXPECT_EQ(screenPixel(0, 20), screenValue(10));
    EXPECT_EQ(screenPixel(19, 39), screenValue(10));
    EXPECT_EQ(screenPixel(20, 40), white);

    // 320 / 8 gives frames of 40, so the same frame number now reaches from (200, 200) to (239,
    // 239).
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
    // The sheet holds 8 * 6 = 48 frames, 0 to 47, so 48 is the first one past its end.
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
    // Five columns fall off the left edge, which leaves columns 0 to 14 of the screen covered.
    drawTile(-5, 100, sheet, 3);
    EXPECT_EQ(screenPixel(0, 100), screenValue(4));
    EXPECT_EQ(screenPixel(14, 119), screenValue(4));
    EXPECT_EQ(screenPixel(15, 100), white);

    drawSprite(630, 470, sheet, 5);
    EXPECT_EQ(screenPixel(630, 470), screenValue(6));
    EXPECT_EQ(screenPixel(639, 479), screenValue(6));
    EXPECT_EQ(screenPixel(629, 470), white);

    // The two clipped squares stay on the screen, so the draws below are measured against this
    // count and not against zero.
    const int drawn = pixelsOtherThan(white);
    drawTile(-20000, 30000, sheet, 3);
    drawSprite(40000, -40000, sheet, 3);
    // Column 640 is the first beyond the right edge, and a 20-pixel frame at y -20 ends at row -1:
    // both miss the screen by a single pixel.
    drawTile(640, 100, sheet, 3);
    drawSprite(100, -20, sheet, 3);
    EXPECT_EQ(pixelsOtherThan(white), drawn) << "squares wholly off the screen draw nothing";
    SDL_FreeSurface(sheet);
}

TEST_F(BlitTest, ColourKeyedPixelsLeaveTheScreenUntouched) {
    // Mode 1 keys out the top-left pixel's index (0 here); the rest of the square is index 5.
    SDL_Surface* keyed =
        loadFixture(makeIndexedImage(20, 20, [](int x, int y) { return x < 10 && y < 10 ? 0 : 5; }), 1);
    // The same picture without a key: its index 0 corner must be drawn like any other colour.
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

// Every screen pixel, row by row.
std::vector<Uint16> screenPixels() {
    // Pixel (x, y) ends up at position y * screenWidth + x.
    std::vector<Uint16> pixels;
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x)
            pixels.push_back(static_cast<Uint16>(screenPixel(x, y)));
    return pixels;
}

// A screen where every pixel differs from its neighbours, so a pixel left alone or drawn out of place shows.
void paintBackground() {
    // Writes straight into the surface's memory, so the whole screen is repainted whatever clip
    // rectangle is set. The pitch is in bytes and is halved to count 16-bit pixels. Values wrap at
    // 65536; a step right adds 7 and a step down 613.
    SDL_Surface* screen = images[displaySlot];
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x)
            static_cast<Uint16*>(screen->pixels)[y * screen->pitch / 2 + x] =
                static_cast<Uint16>(x * 7 + y * 613);
}

TEST_F(BlitTest, RegionsLandWhereSdlsOwnBlitPutsThemPixelForPixel) {
    // A 37 x 23 picture with keyed-out holes; drawn keyed and opaque, with the screen's full clip
    // rectangle and a smaller one, at places that clip it on every side and from source rectangles
    // reaching outside the picture.
    const auto paint = [](int x, int y) { return (x * y) % 5 == 0 ? 0 : 1 + (x + 3 * y) % 120; };
    // The paint rule gives index 0 wherever x * y is a multiple of 5, the top-left pixel included,
    // so index 0 is what mode 1 keys out.
    SDL_Surface* pictures[] = {loadFixture(makeIndexedImage(37, 23, paint), 1),
                               loadFixture(makeIndexedImage(37, 23, paint), 0)};
    // Source (-5, -3) sized 20 x 20 leaves 15 x 17 pixels, which SDL shifts to (305, 203). Source
    // (30, 15) has only 7 x 8 pixels left in the picture.
    struct Case {
        int x, y, sourceX, sourceY, w, h;
    } cases[] = {{5, 7, 0, 0, 37, 23},       {100, 50, 3, 2, 20, 17},    {-6, 40, 4, 1, 25, 15},
                 {50, -9, 2, 3, 30, 19},     {625, 30, 0, 0, 37, 23},    {200, 470, 1, 1, 36, 22},
                 {-10, -10, 0, 0, 37, 23},   {300, 200, -5, -3, 20, 20}, {310, 210, 30, 15, 20, 20},
                 {320, 220, 0, 0, 500, 400}, {12, 16, 0, 0, 37, 23},     {13, 17, 1, 1, 35, 21},
                 {577, 437, 0, 0, 37, 23},   {578, 438, 0, 0, 37, 23},   {600, 450, 2, 0, 30, 23}};
    // The smaller clip covers columns 13 to 613 and rows 17 to 459. The picture at (577, 437) ends
    // exactly on its last column and row, at (578, 438) one pixel beyond, and at (12, 16) it
    // starts one pixel before it.
    const SDL_Rect clips[] = {{0, 0, screenWidth, screenHeight}, {13, 17, 601, 443}};
    for (SDL_Rect clip : clips)
        for (SDL_Surface* picture : pictures)
            for (const Case& c : cases) {
                SCOPED_TRACE("clip x " + std::to_string(clip.x) +
                             (picture == pictures[0] ? ", keyed" : ", opaque") + ", at (" +
                             std::to_string(c.x) + ", " + std::to_string(c.y) + ") from (" +
                             std::to_string(c.sourceX) + ", " + std::to_string(c.sourceY) + ") size " +
                             std::to_string(c.w) + " x " + std::to_string(c.h));
                SDL_SetClipRect(images[displaySlot], &clip);
                paintBackground();
                drawRegion(c.x, c.y, picture, c.sourceX, c.sourceY, c.w, c.h);
                const std::vector<Uint16> drawn = screenPixels();
                // SDL's blit must start from the same background, or the first drawing would show
                // through.
                paintBackground();
                SDL_Rect source{static_cast<Sint16>(c.sourceX), static_cast<Sint16>(c.sourceY),
                                static_cast<Uint16>(c.w), static_cast<Uint16>(c.h)};
                // SDL takes only the position from the target and writes the clipped rectangle
                // back into it, so it is built afresh for each case.
                SDL_Rect target{static_cast<Sint16>(c.x), static_cast<Sint16>(c.y), 0, 0};
                SDL_BlitSurface(picture, &source, images[displaySlot], &target);
                const std::vector<Uint16> blitted = screenPixels();
                int differing = 0;
                for (size_t i = 0; i < drawn.size(); ++i)
                    differing += drawn[i] != blitted[i];
                EXPECT_EQ(differing, 0);
                // Under the full clip rectangle every case shows some of the picture.
                paintBackground();
                // Under the smaller clip some cases are rightly invisible, such as the one at x
                // 625, past column 613.
                if (clip.x == 0) {
                    EXPECT_NE(screenPixels(), blitted) << "the picture shows";
                }
            }
    // A null rectangle resets the clip to the whole surface.
    SDL_SetClipRect(images[displaySlot], nullptr);
    for (SDL_Surface* picture : pictures)
        SDL_FreeSurface(picture);
}

TEST_F(BlitTest, BlackFillsCoverWhatSdlsOwnFillCoversPixelForPixel) {
    // Under the smaller clip, (12, 16) sized 3 x 3 leaves 2 x 2 pixels, (613, 459) sized 2 x 2
    // leaves one, and (614, 460) leaves none.
    struct Case {
        int x, y, w, h;
    } cases[] = {{0, 20, 640, 460}, {45, 3, 80, 14}, {-7, -5, 31, 17}, {620, 470, 33, 21},
                 {12, 16, 3, 3},    {13, 17, 1, 1},  {613, 459, 2, 2}, {614, 460, 5, 5}};
    const SDL_Rect clips[] = {{0, 0, screenWidth, screenHeight}, {13, 17, 601, 443}};
    for (SDL_Rect clip : clips)
        for (const Case& c : cases) {
            SCOPED_TRACE("clip x " + std::to_string(clip.x) + ", (" + std::to_string(c.x) + ", " +
                         std::to_string(c.y) + ") size " + std::to_string(c.w) + " x " + std::to_string(c.h));
            SDL_SetClipRect(images[displaySlot], &clip);
            paintBackground();
            fillBlack(c.x, c.y, c.w, c.h);
            const std::vector<Uint16> filled = screenPixels();
            paintBackground();
            SDL_Rect area{static_cast<Sint16>(c.x), static_cast<Sint16>(c.y), static_cast<Uint16>(c.w),
                          static_cast<Uint16>(c.h)};
            SDL_FillRect(images[displaySlot], &area, 0);
            EXPECT_EQ(filled, screenPixels());
        }
    SDL_SetClipRect(images[displaySlot], nullptr);
    paintBackground();
    const std::vector<Uint16> before = screenPixels();
    fillBlack(100, 100, 0, 5);
    // Checked against an untouched screen and not against SDL, whose unsigned 16-bit height would
    // turn -1 into 65535.
    fillBlack(100, 100, 5, -1);
    EXPECT_EQ(screenPixels(), before) << "empty rectangles fill nothing";
    // Shows that the comparison notices a single pixel: the background at (100, 100) is 700 +
    // 61300 = 62000, not black.
    fillBlack(100, 100, 1, 1);
    EXPECT_NE(screenPixels(), before);
}

} // namespace
