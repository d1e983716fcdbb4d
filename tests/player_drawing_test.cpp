// Fighters and status bars drawn on a real surface from fixture sheets.
#include "players/drawing.h"

#include "files/settings.h"
#include "platform/assets.h"
#include "players/player.h"
#include "render/font.h"
#include "test_support.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// SetUp fills the screen with this, so a pixel that still reads white was left untouched by the
// drawing.
const Uint32 white = 0xFFFF;

// Fighter frame f is palette index 1 + f with its bottom five rows keyed out (and the sheet's first
// pixel, which sets the key); weapon frame f is 60 + f with its top five rows keyed out. Where both
// overlap, the one drawn last shows.
int fighterIndex(int frame) {
    return 1 + frame;
}
int weaponIndex(int frame) {
    return 60 + frame;
}

// Fixture that replaces the game's sheets and font with pictures whose colours encode the frame
// number. Tests change fields of the one player, draw, and probe single pixels at the edges of the
// expected shapes.
class PlayerDrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        fillScreen(white);
        clearWorld();
        images[fighterSheet] =
            loadFixture(makeIndexedImage(160, 120,
                                         [](int x, int y) {
                                             // The pixel at (0, 0) would otherwise belong to frame
                                             // 0 and make its colour the key. The weapon sheet
                                             // needs no such exception, as its top rows are index
                                             // 0 already.
                                             return y % 20 >= 15 || (x == 0 && y == 0)
                                                        ? 0
                                                        : fighterIndex(y / 20 * 8 + x / 20);
                                         }),
                        1);
        images[weaponSheet] = loadFixture(
            makeIndexedImage(160, 120,
                             [](int x, int y) { return y % 20 < 5 ? 0 : weaponIndex(y / 20 * 8 + x / 20); }),
            1);
        images[healthBarPicture] = loadFixture(makeIndexedImage(97, 21, [](int, int) { return 110; }), 0);
        // A 940 x 40 font of 10 x 20 cells: ASCII glyph n is palette index 1 + n, framed by a keyed
        // row and column.
        gameFont = loadFixture(makeIndexedImage(940, 40,
                                                [](int x, int y) {
                                                    if (x % 10 == 0 || y % 20 == 0)
                                                        return 0;
                                                    // The first row of 94 cells gives indices 1 to 94,
                                                    // and the second goes on at 95.
                                                    return y < 20 ? 1 + x / 10 : 95 + x / 10;
                                                }),
                               1);
        std::strcpy(settings.name1, "Ab");
        std::strcpy(settings.name2, "Zy");
        loadTextLevel({});
        // The fractions tell truncation from rounding: 100.7 - 10 must land on 90, where rounding
        // would give 91.
        player = &addPlayer(100.7, 200.6);
        player->picture = 1;
    }
    void TearDown() override {
        clearWorld();
        for (int slot : {fighterSheet, weaponSheet, healthBarPicture}) {
            SDL_FreeSurface(images[slot]);
            // The image table outlives the test, so no pointer to a freed surface may stay in it.
            images[slot] = nullptr;
        }
        SDL_FreeSurface(gameFont);
        gameFont = nullptr;
    }

    // The 20 x 20 frame drawn with its top-left corner at (left, top): its fighter part is the top 15
    // rows, its weapon part the bottom 15.
    static Uint32 at(int x, int y) { return screenPixel(x, y); }

    Player* player = nullptr;
};

// The frame is 16 * picture + 2 * pose + facing, with pose 4 counted as 3. Picture 1, pose 2,
// facing left gives 16 + 4 + 1 = 21.
TEST_F(PlayerDrawingTest, FrameFollowsPictureFacingAndPose) {
    struct Case {
        int facing, pose, frame;
    };
    // Picture 1 is frames 16 to 31; the open parachute (pose 4) shows the carrying frames of pose 3.
    const Case cases[] = {{0, 0, 16}, {1, 0, 17}, {0, 1, 18}, {1, 1, 19}, {0, 2, 20},
                          {1, 2, 21}, {0, 3, 22}, {1, 3, 23}, {0, 4, 22}, {1, 4, 23}};
    for (const Case& c : cases) {
        fillScreen(white);
        player->facing = c.facing;
        player->pose = c.pose;
        drawPlayer(*player);
        // The figure's top-left corner is at (trunc(x - 10), trunc(y - 10)) = (90, 190).
        EXPECT_EQ(at(90, 190), screenValue(fighterIndex(c.frame)))
            << "facing " << c.facing << " pose " << c.pose;
        // With the parachute open, the canopy covers one of these outside pixels or both when
        // facing right, so they are checked only for the other poses.
        if (c.pose < 4) {
            EXPECT_EQ(at(89, 190), white);
            EXPECT_EQ(at(90, 189), white);
        }
        // The last visible pixel of the figure: column 19 and row 14 of its frame, as the rows
        // below are keyed out.
        EXPECT_EQ(at(109, 204), screenValue(fighterIndex(c.frame)));
        EXPECT_EQ(at(110, 204), white);
    }
}

TEST_F(PlayerDrawingTest, RunningAndAirborneFiguresAreLiftedByHalfTheirStep) {
    // Half the step, rounded down: steps 2 and 3 lift by one pixel, step 4 by two.
    const int lifts[] = {0, 0, 1, 1, 2};
    for (int runFrame = 0; runFrame <= 4; ++runFrame) {
        fillScreen(white);
        player->runFrame = runFrame;
        player->weapon = weaponGun;
        drawPlayer(*player);
        const int top = 190 - lifts[runFrame];
        // The top row of the frame shows only the figure and the bottom row only the weapon, so
        // the two lifts are measured separately.
        EXPECT_EQ(at(95, top), screenValue(fighterIndex(16))) << "step " << runFrame;
        EXPECT_EQ(at(95, top - 1), white) << "step " << runFrame;
        EXPECT_EQ(at(95, top + 19), screenValue(weaponIndex(16)))
            << "the weapon is lifted too, step " << runFrame;
        EXPECT_EQ(at(95, top + 20), white) << "step " << runFrame;
    }
}

TEST_F(PlayerDrawingTest, TheWeaponIsInFrontFacingRightAndBehindFacingLeft) {
    struct Case {
        int weapon, facing, fireAnimTimer, frame, dx;
    };
    // A running fire timer adds 2 to the weapon's frame and facing left adds 1: the gun's 16
    // becomes 19. While firing, the gun also shifts 4 pixels forward and the blow weapon 8; the
    // bomb and grenade stay in place.
    const Case cases[] = {
        {weaponGun, 0, 0, 16, 0},  {weaponGun, 1, 0, 17, 0},  {weaponGun, 0, 15, 18, 4},
        {weaponGun, 1, 1, 19, -4}, {weaponBlow, 0, 0, 0, 0},  {weaponBlow, 0, 10, 2, 8},
        {weaponBlow, 1, 3, 3, -8}, {weaponBomb, 0, 5, 14, 0}, {weaponGrenade, 1, 5, 11, 0},
    };
    for (const Case& c : cases) {
        fillScreen(white);
        player->weapon = c.weapon;
        player->facing = c.facing;
        player->fireAnimTimer = c.fireAnimTimer;
        drawPlayer(*player);
        const int left = 90 + c.dx;
        const Uint32 weapon = screenValue(weaponIndex(c.frame));
        const Uint32 figure = screenValue(fighterIndex(16 + c.facing));
        // Row 207 is row 17 of the frame, below the figure's last row at 204, so the weapon's
        // edges show there whichever is drawn later.
        EXPECT_EQ(at(left, 207), weapon) << "weapon " << c.weapon << " facing " << c.facing;
        EXPECT_EQ(at(left - 1, 207), white) << "weapon " << c.weapon << " facing " << c.facing;
        EXPECT_EQ(at(left + 19, 207), weapon);
        // Where figure and weapon overlap, the later one shows.
        EXPECT_EQ(at(100, 200), c.facing == 0 ? weapon : figure)
            << "weapon " << c.weapon << " facing " << c.facing;
    }
}

TEST_F(PlayerDrawingTest, WithoutAWeaponOnlyTheFigureIsDrawn) {
    player->weapon = weaponNone;
    // A fire timer still running must not bring up a weapon frame when none is held.
    player->fireAnimTimer = 7;
    drawPlayer(*player);
    EXPECT_EQ(at(100, 200), screenValue(fighterIndex(16)));
    EXPECT_EQ(at(100, 207), white);
}

TEST_F(PlayerDrawingTest, TheOpenCanopyHangsAboveAndDoesNotBob) {
    for (int facing : {0, 1}) {
        fillScreen(white);
        player->facing = facing;
        player->pose = poseParachuteOpen;
        // Step 4 would lift the canopy by two pixels if it bobbed like the figure.
        player->runFrame = 4;
        drawPlayer(*player);
        // Canopy at (trunc(x - 14 + 8 * facing), trunc(y - 23)): (86, 177) or (94, 177).
        const int left = 86 + 8 * facing;
        EXPECT_EQ(at(left, 182), screenValue(weaponIndex(44))) << "facing " << facing;
        EXPECT_EQ(at(left - 1, 182), white) << "facing " << facing;
        EXPECT_EQ(at(left + 19, 187), screenValue(weaponIndex(44))) << "facing " << facing;
        EXPECT_EQ(at(left, 181), white) << "keyed top rows of the canopy frame";
        const int outside = facing == 0 ? left : left + 19; // a column the figure does not cover
        // Row 196 is the canopy's last. Lifted by two it would end at 194 and leave white here,
        // which makes this the check for bobbing.
        EXPECT_EQ(at(outside, 196), screenValue(weaponIndex(44))) << "not lifted, facing " << facing;
        EXPECT_EQ(at(outside, 197), white) << "facing " << facing;
        EXPECT_EQ(at(100, 188), screenValue(fighterIndex(22 + facing)))
            << "the figure over the canopy, lifted";
    }
}

TEST_F(PlayerDrawingTest, AWaitingPlayerShowsOnlyItsStatusBar) {
    player->respawnTimer = 40;
    player->health = 60;
    drawPlayer(*player);
    EXPECT_EQ(at(100, 195), white);
    // Health 60 makes a bar 48 pixels wide from x 45, so this pixel lies inside it.
    EXPECT_EQ(at(45, 10), screenValue(110));
}

TEST_F(PlayerDrawingTest, TheHealthBarShowsFourFifthsOfAPixelAPoint) {
    struct Case {
        int health, width;
    };
    // Widths are health * 4 / 5, held between 0 and 80: 55 gives 44, while 150 would give 120 and
    // is cut to 80, and -30 shows nothing.
    for (const Case& c : {Case{100, 80}, Case{55, 44}, Case{5, 4}, Case{0, 0}, Case{-30, 0}, Case{150, 80}}) {
        fillScreen(white);
        player->health = c.health;
        drawStatusBar(*player);
        // Player 1's bar starts at x 45.
        if (c.width > 0) {
            EXPECT_EQ(at(45, 0), screenValue(110)) << "health " << c.health;
            EXPECT_EQ(at(45 + c.width - 1, 19), screenValue(110)) << "health " << c.health;
        } else {
            EXPECT_EQ(at(45, 0), white) << "health " << c.health;
            EXPECT_EQ(at(45, 3), 0u) << "health " << c.health;
        }
        // The first column past the bar. Row 3 lies in the black rectangle, which covers rows 3 to
        // 16, and row 0 above it. At full width the column is x 125, outside the rectangle as
        // well, so both stay white.
        EXPECT_EQ(at(45 + c.width, 3), c.width < 80 ? 0u : white) << "health " << c.health;
        EXPECT_EQ(at(45 + c.width, 0), white) << "health " << c.health;
        EXPECT_EQ(at(124, 16), c.width < 80 ? 0u : screenValue(110)) << "the black rectangle is 80 wide";
        EXPECT_EQ(at(125, 16), white);
        EXPECT_EQ(at(124, 17), c.width < 80 ? white : screenValue(110)) << "and 14 high";
    }
}

TEST_F(PlayerDrawingTest, ScoresAndNamesStandAtTheirPlaces) {
    Player& second = addPlayer(300, 300);
    second.score = 12;
    player->score = 7;
    drawPlayer(*player);
    drawPlayer(second);
    // Vertically centred on y 10: the 20-pixel glyphs start at y 0. Glyph cells are 10 wide.
    EXPECT_EQ(at(25, 10), screenValue(1 + '7' - 33));
    // Player 2's score, name and bar repeat player 1's layout 380 pixels to the right. The second
    // digit follows at 415, so a score grows rightwards from a fixed start.
    EXPECT_EQ(at(405, 10), screenValue(1 + '1' - 33));
    EXPECT_EQ(at(415, 10), screenValue(1 + '2' - 33));
    EXPECT_EQ(at(135, 10), screenValue(1 + 'A' - 33));
    EXPECT_EQ(at(145, 10), screenValue(1 + 'b' - 33));
    EXPECT_EQ(at(515, 10), screenValue(1 + 'Z' - 33));
    EXPECT_EQ(at(525, 10), screenValue(1 + 'y' - 33));
    EXPECT_EQ(at(425, 0), screenValue(110)) << "player 2's bar starts at x 425";
    EXPECT_EQ(at(424, 0), white);
}

} // namespace
