// The scene on a real surface: items under entities under walls, and the shared tile animation.
#include "render/scene.h"

#include "entities/entity.h"
#include "map/tilemap.h"
#include "platform/assets.h"
#include "render/blit.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const Uint32 white = 0xFFFF;

// Draws frame 0 of the fighter slot centred on its position.
class Marker : public Entity {
  public:
    Marker(int centreX, int centreY) {
        x = centreX;
        y = centreY;
    }
    void update() override {}
    void draw() override { drawSprite(x - 10, y - 10, images[fighterSheet], 0); }
};

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        fillScreen(white);
        std::memset(&tileMap, 0, sizeof tileMap);
        tileAnimCounter = 0;
        // Item tile n is index n + 1 all over; the wall tile is index 60 with its left half keyed out;
        // the marker sprite is index 70 with its top half keyed out.
        images[itemSheet] =
            loadFixture(makeIndexedImage(160, 60, [](int x, int y) { return 1 + y / 20 * 8 + x / 20; }), 0);
        images[wallSheet] =
            loadFixture(makeIndexedImage(160, 20, [](int x, int) { return x < 10 ? 0 : 60; }), 1);
        images[fighterSheet] =
            loadFixture(makeIndexedImage(160, 20, [](int, int y) { return y < 10 ? 0 : 70; }), 1);
    }
    void TearDown() override {
        while (entityHead)
            removeEntity(entityHead);
        for (int slot : {itemSheet, wallSheet, fighterSheet}) {
            SDL_FreeSurface(images[slot]);
            images[slot] = nullptr;
        }
    }
    static void put(int column, int row, int wall, int item, int attribute) {
        const int cell = row * mapColumns + column;
        tileMap.wall[cell] = static_cast<uint16_t>(wall);
        tileMap.item[cell] = static_cast<uint16_t>(item);
        tileMap.attribute[cell] = static_cast<uint16_t>(attribute);
    }
    // Pixel (dx, dy) of cell (column, row).
    static Uint32 cellPixel(int column, int row, int dx, int dy) {
        return screenPixel(20 * column + dx, 20 * row + 20 + dy);
    }
};

TEST_F(SceneTest, ItemsLieUnderEntitiesWhichLieUnderWalls) {
    put(4, 5, 1, 3, 0);
    new Marker(4 * 20 + 10, 5 * 20 + 30);
    put(8, 2, 0, 5, 0);
    put(9, 2, 1, 0, 0);
    drawScene();
    EXPECT_EQ(cellPixel(4, 5, 5, 5), screenValue(3)) << "item shows through keyed wall and keyed sprite";
    EXPECT_EQ(cellPixel(4, 5, 5, 15), screenValue(70)) << "entity covers the item";
    EXPECT_EQ(cellPixel(4, 5, 15, 5), screenValue(60)) << "wall covers entity and item";
    EXPECT_EQ(cellPixel(4, 5, 15, 15), screenValue(60));
    EXPECT_EQ(cellPixel(8, 2, 10, 10), screenValue(5));
    EXPECT_EQ(cellPixel(9, 2, 5, 5), screenValue(0, 0, 0)) << "empty parts of the play area are black";
    EXPECT_EQ(cellPixel(0, 0, 0, 0), screenValue(0, 0, 0));
    EXPECT_EQ(screenPixel(639, 479), screenValue(0, 0, 0));
    EXPECT_EQ(screenPixel(0, 0), white) << "the status strip is left alone";
    EXPECT_EQ(screenPixel(639, 19), white);
}

TEST_F(SceneTest, AnimatedCellsShareOnePhaseOfTenFrames) {
    put(1, 1, 0, 3, attrAnimated);
    put(2, 1, 0, 10, attrHazard);
    put(3, 1, 0, 3, attrSpawnPoint);
    for (int counter = 1; counter <= 61; ++counter) {
        drawScene();
        ASSERT_EQ(tileAnimCounter, counter);
        const int phase = counter / 10 % 3;
        EXPECT_EQ(cellPixel(1, 1, 10, 10), screenValue(3 + phase)) << "counter " << counter;
        EXPECT_EQ(cellPixel(2, 1, 10, 10), screenValue(10 + phase)) << "counter " << counter;
        EXPECT_EQ(cellPixel(3, 1, 10, 10), screenValue(3)) << "counter " << counter;
    }
}

TEST_F(SceneTest, EmptyAnimatedCellsShowTheirNextTilesAndMissingSheetsDrawNothing) {
    // An empty cell that animates counts from tile -1: nothing, then tiles 0 and 1.
    put(6, 6, 0, 0, attrAnimated);
    tileAnimCounter = 9;
    drawScene();
    EXPECT_EQ(cellPixel(6, 6, 10, 10), screenValue(1));
    tileAnimCounter = 19;
    drawScene();
    EXPECT_EQ(cellPixel(6, 6, 10, 10), screenValue(2));
    tileAnimCounter = 29;
    drawScene();
    EXPECT_EQ(cellPixel(6, 6, 10, 10), screenValue(0, 0, 0));

    SDL_FreeSurface(images[itemSheet]);
    images[itemSheet] = nullptr;
    put(7, 7, 0, 4, 0);
    drawScene();
    EXPECT_EQ(cellPixel(7, 7, 10, 10), screenValue(0, 0, 0));
}

TEST_F(SceneTest, OpaqueWallsHideTheItemsBehindThemOnlyWhereTheirTileCoversTheCell) {
    // An opaque wall sheet of 150 x 90: tile 7 of each row is 10 pixels wide and tiles 32 to 36 are 10
    // high, so the item behind them shows in the part they leave open. Wall tile n is index 20 + n.
    SDL_FreeSurface(images[wallSheet]);
    images[wallSheet] =
        loadFixture(makeIndexedImage(150, 90, [](int x, int y) { return 20 + y / 20 * 8 + x / 20; }), 0);
    put(2, 3, 1, 5, 0);
    put(4, 3, 8, 5, 0);
    put(6, 3, 34, 5, 0);
    drawScene();
    const struct {
        int column, dx, dy, index;
    } pixels[] = {{2, 0, 0, 20},  {2, 19, 19, 20}, {4, 9, 19, 27}, {4, 10, 0, 5},
                  {4, 19, 19, 5}, {6, 19, 9, 53},  {6, 0, 10, 5},  {6, 19, 19, 5}};
    for (const auto& p : pixels)
        EXPECT_EQ(cellPixel(p.column, 3, p.dx, p.dy), screenValue(p.index))
            << "column " << p.column << " at (" << p.dx << ", " << p.dy << ")";
}

} // namespace
