// What each kind of entity draws: the sheet, the frame for its state, and where.
#include "entities/bomb.h"
#include "entities/bullet.h"
#include "entities/crusher.h"
#include "entities/effect.h"
#include "entities/grenade.h"
#include "entities/jump_pad.h"
#include "platform/assets.h"
#include "test_support.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Frame n of a fixture sheet is filled with palette index 1 + n; the item sheet's indexes start at 60
// so the two sheets cannot be mistaken for each other.
SDL_Surface* numberedSheet(int first) {
    return loadFixture(
        makeIndexedImage(160, 120, [first](int x, int y) { return first + y / 20 * 8 + x / 20; }), 0);
}

class EntityDrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        clearWorld();
        images[weaponSheet] = numberedSheet(1);
        images[itemSheet] = numberedSheet(60);
    }
    void TearDown() override {
        clearWorld();
        freeLoadedAssets();
    }
};

TEST_F(EntityDrawingTest, EachKindDrawsTheFrameOfItsStateCentredOnItsPosition) {
    struct Case {
        std::string what;
        std::function<Entity*()> make;
        int index; // the palette index expected at the figure, 0 for nothing drawn
    };
    const Case cases[] = {
        {"bomb, first update", [] { return new Bomb(101, 203, 0); }, 1 + 31},
        {"bomb, fifth update",
         [] {
             auto* b = new Bomb(101, 203, 0);
             b->blinkCounter = 4;
             return b;
         },
         1 + 31},
        {"bomb, sixth update",
         [] {
             auto* b = new Bomb(101, 203, 0);
             b->blinkCounter = 5;
             return b;
         },
         1 + 30},
        {"bomb, eleventh update",
         [] {
             auto* b = new Bomb(101, 203, 0);
             b->blinkCounter = 10;
             return b;
         },
         1 + 31},
        {"bullet flying right", [] { return new Bullet(98, 203, 0, 0); }, 1 + 36},
        {"bullet flying left", [] { return new Bullet(104, 203, 1, 0); }, 1 + 37},
        {"bullet stuck facing left",
         [] {
             auto* b = new Bullet(104, 203, 1, 0);
             b->age = 3;
             return b;
         },
         1 + 47},
        {"thrown grenade", [] { return new Grenade(101, 203, 0, 24, 0); }, 1 + 24},
        {"effect", [] { return spawnEffect(101, 203, images[weaponSheet], 28, 0, 10); }, 1 + 27},
        {"effect before its first frame", [] { return spawnEffect(101, 203, images[weaponSheet], 0, 5, 5); },
         0},
        {"ready jump pad", [] { return new JumpPad(101, 203, 8); }, 60 + 8},
        {"resting jump pad",
         [] {
             auto* p = new JumpPad(101, 203, 8);
             p->age = 70;
             return p;
         },
         60 + 9},
        {"crusher", [] { return new Crusher(101, 203, 32); }, 60 + 32},
    };
    const Uint32 background = screenValue(255, 255, 255);
    for (const Case& c : cases) {
        clearWorld();
        fillScreen(background);
        c.make()->draw();
        const Uint32 figure = c.index ? screenValue(c.index) : background;
        EXPECT_EQ(screenPixel(91, 193), figure) << c.what << ": top-left corner";
        EXPECT_EQ(screenPixel(110, 212), figure) << c.what << ": bottom-right corner";
        EXPECT_EQ(screenPixel(90, 193), background) << c.what;
        EXPECT_EQ(screenPixel(91, 192), background) << c.what;
        EXPECT_EQ(screenPixel(111, 212), background) << c.what;
        EXPECT_EQ(screenPixel(110, 213), background) << c.what;
    }
}

TEST_F(EntityDrawingTest, ABombBlinksByItsOwnCountOfUpdatesEvenWhenABlastSetsItsFuse) {
    const Uint32 background = screenValue(255, 255, 255);
    // The frame a bomb shows now, told by the colour inside its figure.
    const auto shown = [background](Bomb* bomb) {
        fillScreen(background);
        bomb->draw();
        const Uint32 pixel = screenPixel(bomb->x - 5, bomb->y - 5);
        return pixel == screenValue(1 + 31) ? 31 : pixel == screenValue(1 + 30) ? 30 : -1;
    };
    Bomb* bomb = new Bomb(101, 103, 0);
    std::vector<int> frames;
    for (int update = 0; update < 25; ++update) {
        frames.push_back(shown(bomb));
        updateAll();
    }
    std::vector<int> expected;
    for (int run = 0; run < 5; ++run)
        expected.insert(expected.end(), 5, run % 2 == 0 ? 31 : 30);
    EXPECT_EQ(frames, expected);

    // In its 26th update another bomb's blast sets this one's fuse to 350: it still shows the frame
    // of its 26th update, the plain one, before it goes off in the next.
    (new Bomb(bomb->x + 60, bomb->y, 0))->age = 350;
    updateAll();
    ASSERT_EQ(bomb->age, 350);
    EXPECT_EQ(shown(bomb), 30);
}

} // namespace
