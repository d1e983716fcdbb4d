// Cost of drawing the scene (empty level, full level, empty-cell early return) and of a whole frame
// with both fighters and 200 lying body pieces.
#include "entities/entity.h"
#include "entities/gib.h"
#include "map/level_start.h"
#include "map/tilemap.h"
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
    } pictures[] = {{wallSheet, 160, 120},   {itemSheet, 160, 120},       {fighterSheet, 160, 120},
                    {weaponSheet, 160, 120}, {statusBackground, 640, 20}, {healthBarPicture, 100, 20}};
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

} // namespace

BENCHMARK_MAIN();
