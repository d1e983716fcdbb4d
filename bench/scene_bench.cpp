// Cost of drawing the scene (empty level, full level, empty-cell early return), of a whole frame with
// both fighters and 200 lying body pieces, and of a busy frame with every kind of entity at work beside
// one copy of a frame's worth of memory.
#include "entities/bomb.h"
#include "entities/bullet.h"
#include "entities/entity.h"
#include "entities/gib.h"
#include "entities/grenade.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "players/drawing.h"
#include "players/movement.h"
#include "players/player.h"
#include "render/blit.h"
#include "render/font.h"
#include "render/scene.h"
#include "startup/assets.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A 16-bit screen from the dummy driver, 160 x 120 sheets of opaque tiles and frames, and the status
// pictures and the font.
void openScreen() {
    if (images[displaySlot])
        return;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    images[displaySlot] = SDL_SetVideoMode(screenWidth, screenHeight, 16, SDL_SWSURFACE);
    const struct {
        int slot, w, h;
    } pictures[] = {{wallSheet, 160, 120},      {itemSheet, 160, 120}, {fighterSheet, 160, 120},
                    {weaponSheet, 160, 120},    {blastSheet, 640, 80}, {statusBackground, 640, 20},
                    {healthBarPicture, 100, 20}};
    for (const auto& picture : pictures) {
        SDL_Surface* sheet =
            SDL_CreateRGBSurface(SDL_SWSURFACE, picture.w, picture.h, 16, 0xF800, 0x07E0, 0x001F, 0);
        SDL_FillRect(sheet, nullptr, 0x1234);
        images[picture.slot] = sheet;
    }
    gameFont = SDL_CreateRGBSurface(SDL_SWSURFACE, 846, 32, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(gameFont, nullptr, 0x4321);
}

void fillMap(uint16_t wall, uint16_t item, uint16_t attribute) {
    for (int cell = 0; cell < mapCells; ++cell) {
        tileMap.wall[cell] = wall;
        tileMap.item[cell] = item;
        tileMap.attribute[cell] = attribute;
    }
}

void BM_DrawSceneEmptyLevel(benchmark::State& state) {
    openScreen();
    fillMap(0, 0, 0);
    for (auto _ : state)
        drawScene();
}
BENCHMARK(BM_DrawSceneEmptyLevel);

void BM_DrawSceneEveryCellFull(benchmark::State& state) {
    openScreen();
    fillMap(1, 17, attrAnimated);
    for (auto _ : state)
        drawScene();
}
BENCHMARK(BM_DrawSceneEveryCellFull);

void BM_DrawTileEmptyCell(benchmark::State& state) {
    openScreen();
    for (auto _ : state)
        drawTile(100, 100, images[itemSheet], -1);
}
BENCHMARK(BM_DrawTileEmptyCell);

// A walled room with a floor along row 21 and two spawn points on it.
void startRoom() {
    fillMap(0, 0, 0);
    for (int cell = 0; cell < mapCells; ++cell) {
        const int column = cell % mapColumns;
        const int row = cell / mapColumns;
        if (row == 0 || row >= 21 || column == 0 || column == mapColumns - 1)
            tileMap.wall[cell] = 1;
    }
    tileMap.attribute[20 * mapColumns + 5] = attrSpawnPoint;
    tileMap.attribute[20 * mapColumns + 25] = attrSpawnPoint;
    startLevel();
}

// The drawing half of a match frame without players: the scene and the status background.
void BM_FrameSceneAlone(benchmark::State& state) {
    openScreen();
    startRoom();
    for (auto _ : state) {
        drawScene();
        drawImage(0, 0, images[statusBackground]);
    }
}
BENCHMARK(BM_FrameSceneAlone);

// A match frame's work: the scene, both fighters with their status bars, the entity pass over 200 pieces
// lying on the floor, and both player updates (one running into a wall, one standing).
void BM_FrameWithPlayersAndPieces(benchmark::State& state) {
    openScreen();
    startRoom();
    removeAllPlayers();
    Player* const one = new Player;
    Player* const two = new Player;
    one->weapon = weaponGun;
    for (int i = 0; i < 200; ++i)
        new Gib(30 + i * 3 % 580, 441, 1, 0, 8 + i % 4);
    for (auto _ : state) {
        drawScene();
        drawImage(0, 0, images[statusBackground]);
        drawPlayer(*one);
        drawPlayer(*two);
        updateAll();
        updatePlayer(*one, false, true, false, false);
        updatePlayer(*two, false, false, false, false);
    }
    removeAllPlayers();
    while (entityHead)
        removeEntity(entityHead);
}
BENCHMARK(BM_FrameWithPlayersAndPieces);

// The walled room with four jump pads on its floor and three crushers hanging from a ledge of row 8.
void startBusyRoom() {
    startRoom();
    for (int column : {4, 12, 20, 27})
        tileMap.item[20 * mapColumns + column] = itemJumpPadMarker;
    for (int column = 6; column <= 26; ++column)
        tileMap.wall[8 * mapColumns + column] = 1;
    for (int column : {8, 16, 24})
        tileMap.item[9 * mapColumns + column] = itemCrusherMarker;
    startLevel();
}

// The moving things of a busy moment: 300 pieces lying on the floor, 30 bombs resting on the floor and
// the ledge (far enough apart not to void each other), 20 grenades and 20 bullets in flight. None of
// them goes off before the next call, 140 frames later.
void fillBusyWorld() {
    for (int i = 0; i < 300; ++i)
        new Gib(30 + i * 7 % 580, 441, 1, 0, 8 + i % 4);
    for (int i = 0; i < 15; ++i) {
        new Bomb(30 + i * 38, 430, 0);
        new Bomb(130 + i * 28, 170, 1);
    }
    for (int i = 0; i < 20; ++i)
        new Grenade(40 + i * 28, 300, i % 2, 24, 1);
    for (int i = 0; i < 20; ++i)
        new Bullet(40 + i * 28, 200 + i * 9, i % 2, 0);
}

// A match frame's work in a busy world: the scene, both fighters, the entity pass, items regrowing on
// every 25th frame and both player updates. Every 140 frames the world is emptied and filled again
// outside the timing, so no fuse runs out and the mix stays the same.
void BM_BusyFrame(benchmark::State& state) {
    openScreen();
    startBusyRoom();
    removeAllPlayers();
    Player* const one = new Player;
    Player* const two = new Player;
    one->weapon = weaponGun;
    frameCounter = 0;
    int framesLeft = 0;
    for (auto _ : state) {
        if (framesLeft-- == 0) {
            state.PauseTiming();
            startBusyRoom();
            fillBusyWorld();
            framesLeft = 139;
            state.ResumeTiming();
        }
        drawScene();
        drawImage(0, 0, images[statusBackground]);
        drawPlayer(*one);
        drawPlayer(*two);
        updateAll();
        if (frameCounter % 25 == 0)
            regrowItems();
        updatePlayer(*one, false, true, false, false);
        updatePlayer(*two, false, false, false, false);
        ++frameCounter;
    }
    removeAllPlayers();
    while (entityHead)
        removeEntity(entityHead);
}
BENCHMARK(BM_BusyFrame);

// One 640 x 480 x 16-bit frame copied in memory: the yardstick for the frame above.
void BM_CopyOneFrame(benchmark::State& state) {
    std::vector<uint16_t> from(screenWidth * screenHeight, 0x1234);
    std::vector<uint16_t> to(screenWidth * screenHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyOneFrame);

} // namespace

BENCHMARK_MAIN();
