// Bombs: falling and resting, kicks and stops, the cross of the blast, the chain and the arms of fire.
#include "entities/bomb.h"

#include "entities/effect.h"
#include "entities/entity.h"
#include "entities/gib.h"
#include "map/tilemap.h"
#include "players/damage.h"
#include "players/player.h"
#include "sound_capture.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A floor whose top is at y 440 (row 21), a wall at column 20 (x 400 to 419) standing on it, and a
// block at column 13 of row 20 (x 260 to 279).
std::vector<std::string> yardRows() {
    std::vector<std::string> rows = floorAndWall();
    rows[20][13] = '#';
    return rows;
}
const std::vector<std::string> yard = yardRows();

constexpr int restY = 430; // 10 pixels above the floor

class BombTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clearWorld();
        loadTextLevel(yard);
    }
    void TearDown() override { clearWorld(); }
    SoundCapture sound;
};

TEST_F(BombTest, ADroppedBombComesToRestOnTheFloorAndStirsFiveUpdatesInSix) {
    Bomb* bomb = new Bomb(100, 300, 1);
    EXPECT_EQ(bomb->passable, 0);
    EXPECT_EQ(bomb->frame, 30);
    EXPECT_EQ(bomb->owner, 1);
    for (int i = 0; i < 120; ++i)
        updateAll();
    EXPECT_EQ(bomb->y, restY);
    // Start the count from a moment the floor stopped it.
    for (int i = 0; i < 6 && bomb->vy != 0; ++i)
        updateAll();
    ASSERT_EQ(bomb->vy, 0);
    std::vector<float> speeds;
    for (int i = 0; i < 12; ++i) {
        updateAll();
        speeds.push_back(bomb->vy);
        EXPECT_EQ(bomb->y, restY);
    }
    const float step = 0.2f;
    const std::vector<float> cycle = {step, step + step, step + step + step, step + step + step + step, 1.0f,
                                      0};
    std::vector<float> twice = cycle;
    twice.insert(twice.end(), cycle.begin(), cycle.end());
    EXPECT_EQ(speeds, twice);

    // A bomb falling onto another comes to rest 24 pixels above it.
    Bomb* upper = new Bomb(100, 300, 1);
    for (int i = 0; i < 120; ++i)
        updateAll();
    EXPECT_EQ(upper->y, restY - 24);
}

TEST_F(BombTest, ABombFallsNoFasterThanSixPixelsAFrame) {
    Bomb* bomb = new Bomb(100, 25, 0);
    int fastestStep = 0;
    for (int i = 0; i < 50; ++i) {
        const int before = bomb->y;
        updateAll();
        fastestStep = std::max(fastestStep, bomb->y - before);
    }
    ASSERT_LT(bomb->y + 20, restY) << "still falling";
    EXPECT_EQ(bomb->vy, 6);
    EXPECT_EQ(fastestStep, 6);
    const int before = bomb->y;
    updateAll();
    EXPECT_EQ(bomb->y, before + 6);
}

TEST_F(BombTest, ItsFallIsProbedFourPixelsToEitherSideOfItsCentre) {
    // The block at column 13 spans x 260 to 279 and has its top at y 420: a bomb whose probe, 4 pixels
    // to a side, lies over it rests on it; one pixel further out it falls past onto the floor.
    const struct {
        int x, restsAt;
    } cases[] = {{255, restY}, {256, restY - 20}, {283, restY - 20}, {284, restY}};
    for (const auto& c : cases) {
        clearWorld();
        loadTextLevel(yard);
        Bomb* bomb = new Bomb(c.x, 300, 0);
        for (int i = 0; i < 120; ++i)
            updateAll();
        EXPECT_EQ(bomb->y, c.restsAt) << "dropped at x " << c.x;
        EXPECT_EQ(bomb->x, c.x);
    }
}

TEST_F(BombTest, ARunningPlayerKicksABombLyingJustAhead) {
    struct Case {
        double playerVx, d, dy;
        float kicked;
    };
    const Case cases[] = {
        {2, 5, 0, 4},    {2, 4, 0, 0},      {2, 9.9, 0, 4},   {2, 10, 0, 0}, {1.0, 5, 0, 0},
        {1.01, 5, 0, 4}, {2, 5, 7.9, 4},    {2, 5, -7.9, 4},  {2, 5, 8, 0},  {-2, -5, 0, -4},
        {-2, -4, 0, 0},  {-2, -9.9, 0, -4}, {-1.0, -5, 0, 0}, {2, -5, 0, 0}, {-2, 5, 0, 0},
    };
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(yard);
        sound.silence();
        Bomb* bomb = new Bomb(100, restY, 0);
        Player& player = addPlayer(100 - c.d, restY + c.dy);
        player.vx = c.playerVx;
        updateAll();
        EXPECT_EQ(bomb->vx, c.kicked) << "vx " << c.playerVx << ", d " << c.d << ", dy " << c.dy;
        EXPECT_EQ(sound.slotOn(0), c.kicked != 0 ? 14 : -1)
            << "vx " << c.playerVx << ", d " << c.d << ", dy " << c.dy;
    }
    // Pushed by a blow, or waiting to respawn, a player kicks nothing.
    clearWorld();
    loadTextLevel(yard);
    Bomb* bomb = new Bomb(100, restY, 0);
    Player& pushed = addPlayer(95, restY);
    pushed.pushVx = 3;
    Player& waiting = addPlayer(95, restY);
    waiting.vx = 2;
    waiting.respawnTimer = 40;
    updateAll();
    EXPECT_EQ(bomb->vx, 0);
}

TEST_F(BombTest, AKickedBombSlidesFourPixelsFiveUpdatesInSixAndStopsOnceAtAWall) {
    Bomb* bomb = new Bomb(300, restY, 0);
    Player& player = addPlayer(295, restY);
    player.vx = 2;
    updateAll();
    player.vx = 0;
    ASSERT_EQ(bomb->vx, 4);
    int moves = 0;
    for (int i = 0; i < 12; ++i) {
        const int before = bomb->x;
        updateAll();
        if (bomb->x != before) {
            EXPECT_EQ(bomb->x, before + 4);
            ++moves;
        }
    }
    EXPECT_EQ(moves, 10);
    // On toward the wall at x 400: it stops where a point 5 pixels beyond its next place is in it.
    sound.silence();
    for (int i = 0; i < 40 && bomb->vx != 0; ++i)
        updateAll();
    EXPECT_EQ(bomb->vx, 0);
    EXPECT_GE(bomb->x + 9, 400);
    EXPECT_LT(bomb->x + 5, 400);
    EXPECT_EQ(sound.slotOn(0), 14);
    sound.silence();
    for (int i = 0; i < 12; ++i)
        updateAll();
    EXPECT_EQ(sound.slotOn(0), -1) << "at rest beside the wall it knocks no more";
}

TEST_F(BombTest, ASlidingBombStopsOnceWhereThePointFivePixelsBeyondItsNextPlaceIsBlocked) {
    // Toward the wall at x 400, toward the block's right side at x 279, and toward the left edge of
    // the grid; from each pair of starts one stops with that point exactly at the obstacle.
    const struct {
        int from;
        float vx;
        int stopsAt;
    } cases[] = {{302, 4, 394}, {303, 4, 391}, {340, -4, 288}, {341, -4, 285}, {40, -4, 8}};
    for (const auto& c : cases) {
        clearWorld();
        loadTextLevel(yard);
        sound.silence();
        Bomb* bomb = new Bomb(c.from, restY, 0);
        bomb->vx = c.vx;
        int knocks = 0;
        for (int i = 0; i < 60; ++i) {
            updateAll();
            knocks += sound.slotOn(0) == 14;
            sound.silence();
        }
        EXPECT_EQ(bomb->vx, 0) << "from " << c.from;
        EXPECT_EQ(bomb->x, c.stopsAt) << "from " << c.from;
        EXPECT_EQ(knocks, 1) << "from " << c.from;
    }
}

TEST_F(BombTest, ASlidingBombStopsShortOfAnotherBomb) {
    Bomb* lying = new Bomb(200, restY, 0);
    Bomb* bomb = new Bomb(120, restY, 0);
    bomb->vx = 4;
    for (int i = 0; i < 60; ++i)
        updateAll();
    EXPECT_EQ(bomb->vx, 0);
    EXPECT_GE(lying->x - bomb->x, 20);
    EXPECT_LE(lying->x - bomb->x, 23);
    EXPECT_EQ(lying->x, 200);
}

TEST_F(BombTest, OnlyWallsAndOtherBombsStopABomb) {
    Bomb* bomb = new Bomb(100, restY, 0);
    new Bomb(160, restY, 0);
    tileMap.item[5 * mapColumns + 3] = itemCrusherShaft;
    struct Case {
        int px, py;
        bool free;
    };
    const Case cases[] = {
        {100, restY, true},  {145, 416, true}, {146, 415, true},  {146, 416, false},
        {147, restY, false}, {60, 120, true},  {70, 5, true},     {405, 300, false},
        {405, 5, true},      {-1, 300, false}, {-19, 300, false}, {640, 300, false},
        {-30, 500, true},    {700, 520, true}, {10, 440, false},  {639, 439, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bomb->isFreeForBomb(c.px, c.py), c.free) << c.px << ", " << c.py;
}

TEST_F(BombTest, TheBlastHurtsAlongTheBombsRowAndColumnThroughWalls) {
    struct Case {
        double dx, dy;
        bool hurt;
    };
    const Case cases[] = {{99, 9, true},   {-99, -9, true}, {9, 99, true},   {-9, -99, true},
                          {99, 10, false}, {10, 10, false}, {100, 0, false}, {0, -100, false}};
    for (const Case& c : cases) {
        clearWorld();
        loadTextLevel(yard);
        Bomb* bomb = new Bomb(200, restY, 1);
        bomb->age = 350;
        Player& player = addPlayer(200 + c.dx, restY + c.dy);
        updateAll();
        EXPECT_EQ(player.health, c.hurt ? 0 : 100) << c.dx << ", " << c.dy;
        EXPECT_EQ(entitiesOf<Bomb>().size(), 0u);
    }
}

TEST_F(BombTest, TheBlastIsCentredWhereThisUpdatesFallLeftTheBomb) {
    // Falling at 5 and sliding at 4, the bomb goes off at (204, 305), not where the update found it.
    Bomb* bomb = new Bomb(200, 300, 0);
    bomb->vx = 4;
    bomb->vy = 5;
    bomb->age = 350;
    Player& below = addPlayer(204 + 99, 305 + 9);
    Player& above = addPlayer(200 + 99, 300 - 9);
    new Bomb(204 - 9, 305 + 99, 0);                  // in the cross of (204, 305) only
    Bomb* offCross = new Bomb(200 + 9, 300 - 99, 0); // in the cross of (200, 300) only
    updateAll();
    EXPECT_EQ(below.health, 0);
    EXPECT_EQ(above.health, 100);
    EXPECT_EQ(entitiesOf<Bomb>(), (std::vector<Bomb*>{offCross})) << "the other went off later in the pass";
    std::set<std::pair<int, int>> centres;
    for (const Effect* effect : entitiesOf<Effect>())
        if (effect->frame == 26)
            centres.insert({effect->x, effect->y});
    EXPECT_EQ(centres, (std::set<std::pair<int, int>>{{204, 305}, {195, 404}}));
}

TEST_F(BombTest, TheBlastSkipsAPlayerWaitingOnASpawnPointInItsCross) {
    std::vector<std::string> rows = yard;
    rows[20][12] = 's';
    loadTextLevel(rows);
    Player& bomber = addPlayer(500, restY);
    Player& victim = addPlayer(100, 200);
    killPlayer(victim);
    ASSERT_EQ(victim.x, 250) << "on the only spawn point, 50 pixels along the bomb's row";
    ASSERT_EQ(victim.y, restY);
    victim.respawnTimer = 40;
    const int debris = gibCount;
    (new Bomb(200, restY, bomber.index))->age = 350;
    updateAll();
    EXPECT_EQ(victim.respawnTimer, 40) << "not killed again";
    EXPECT_EQ(victim.health, 0);
    EXPECT_EQ(bomber.score, 0);
    EXPECT_EQ(gibCount, debris) << "no second burst";
}

TEST_F(BombTest, TheDropperIsHurtButScoresOnlyForOthers) {
    Player& dropper = addPlayer(200, restY);
    Player& other = addPlayer(260, restY);
    dropper.health = 50;
    other.health = 50;
    (new Bomb(200, restY, dropper.index))->age = 350;
    updateAll();
    EXPECT_EQ(dropper.respawnTimer, 100);
    EXPECT_EQ(other.respawnTimer, 100) << "the block between them does not shield it";
    EXPECT_EQ(dropper.score, 1);
    EXPECT_EQ(other.score, 0);
    EXPECT_EQ(sound.slotOn(2), 2) << "the explosion";
}

TEST_F(BombTest, ArmsOfFireRunFiveCellsEachWayUntilAWall) {
    // The bomb lies in column 10 of row 20: the block at column 13 stops the right arm after two cells,
    // the floor stops the lower arm at once, and the left and upper arms run their five cells. A bomb
    // far off heads the list, so the fire is first updated in the next pass.
    new Bomb(600, 100, 0);
    (new Bomb(200, restY, 0))->age = 350;
    updateAll();
    std::set<std::tuple<int, int, int, int>> fire; // x, y, frame, delay
    for (const Effect* effect : entitiesOf<Effect>())
        fire.insert({effect->x, effect->y, effect->frame, effect->delay});
    const std::set<std::tuple<int, int, int, int>> expected = {
        {200, 430, 26, 50}, {220, 430, 27, 40}, {240, 430, 27, 30}, {180, 430, 27, 40}, {160, 430, 27, 30},
        {140, 430, 27, 20}, {120, 430, 27, 10}, {100, 430, 27, 0},  {200, 410, 28, 40}, {200, 390, 28, 30},
        {200, 370, 28, 20}, {200, 350, 28, 10}, {200, 330, 28, 0},
    };
    EXPECT_EQ(fire, expected);

    // Beside the left edge of the grid the left arm reaches column 0 and stops.
    clearWorld();
    loadTextLevel(yard);
    (new Bomb(30, restY, 0))->age = 350;
    updateAll();
    int leftArm = 0;
    for (const Effect* effect : entitiesOf<Effect>())
        leftArm += effect->x < 30;
    EXPECT_EQ(leftArm, 1);
}

TEST_F(BombTest, FireSpreadsOnlyThroughPassableCellsWhileTheChainReachesBehindWalls) {
    // Around the bomb at (200, 430), column 10 of row 20: crusher shaft two cells to the left, a crusher
    // marker two cells up with a ladder below it, and a health pack in the first cell to the right,
    // whose arm the block at column 13 stops after two cells. Behind the block lie a second bomb and
    // a player.
    tileMap.item[20 * mapColumns + 8] = itemCrusherShaft;
    tileMap.item[18 * mapColumns + 10] = itemCrusherMarker;
    tileMap.item[19 * mapColumns + 10] = itemLadder;
    tileMap.item[20 * mapColumns + 11] = itemHealth;
    (new Bomb(200, restY, 0))->age = 350;
    new Bomb(290, restY, 0);
    Player& behind = addPlayer(295, restY);
    updateAll();
    std::set<std::pair<int, int>> fire;
    for (const Effect* effect : entitiesOf<Effect>())
        if (effect->x < 260)
            fire.insert({effect->x, effect->y});
    const std::set<std::pair<int, int>> expected = {
        {200, 430}, {180, 430}, {220, 430}, {240, 430}, {200, 410}};
    EXPECT_EQ(fire, expected);
    EXPECT_TRUE(entitiesOf<Bomb>().empty()) << "the block does not stop the chain";
    EXPECT_EQ(behind.respawnTimer, 100) << "nor the damage";
}

TEST_F(BombTest, ABlastSetsOffBombsInItsCrossInThisPassOrTheNext) {
    // The first bomb made is the list's head; the walk goes head, then newest to oldest.
    for (const bool headFirst : {true, false}) {
        clearWorld();
        loadTextLevel(yard);
        Bomb* head = new Bomb(100, restY, 0);
        Bomb* aside = new Bomb(200, 380, 0); // 50 pixels off the second bomb on both axes
        Bomb* along = new Bomb(150, restY, 0);
        (headFirst ? head : along)->age = 350;
        updateAll();
        // The head going off reaches the other bomb later in the same walk; the other way round the
        // head has already had its turn and goes off in the next frame.
        EXPECT_EQ(entitiesOf<Bomb>().size(), headFirst ? 1u : 2u) << (headFirst ? "head first" : "head last");
        updateAll();
        const std::vector<Bomb*> left = entitiesOf<Bomb>();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0], aside);
        EXPECT_LT(aside->age, 350) << "a bomb off the cross is not set off";
    }
}

TEST_F(BombTest, ABombDroppedOnAnotherIsGoneAfterOneUpdateWithoutExploding) {
    Bomb* first = new Bomb(100, restY, 0);
    Bomb* apart = new Bomb(120, restY, 0);
    EXPECT_EQ(apart->alive, 1) << "20 pixels away is far enough";
    Bomb* second = new Bomb(119, restY - 19, 0);
    EXPECT_EQ(second->alive, 0);
    updateAll();
    const std::vector<Bomb*> left = entitiesOf<Bomb>();
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(entitiesOf<Effect>().size(), 0u);
    EXPECT_EQ(sound.slotOn(2), -1);
    EXPECT_EQ(first->alive, 1);
}

} // namespace
