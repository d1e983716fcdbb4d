// Cost of drawing the scene: an empty level, a full one, and the empty-cell early return.
#include "map/tilemap.h"
#include "render/blit.h"
#include "render/scene.h"
#include "startup/assets.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

// A 16-bit screen from the dummy driver and two 160 x 120 sheets of opaque tiles.
void openScreen() {
    if (images[displaySlot])
        return;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    images[displaySlot] = SDL_SetVideoMode(screenWidth, screenHeight, 16, SDL_SWSURFACE);
    for (int slot : {wallSheet, itemSheet}) {
        SDL_Surface* sheet = SDL_CreateRGBSurface(SDL_SWSURFACE, 160, 120, 16, 0xF800, 0x07E0, 0x001F, 0);
        SDL_FillRect(sheet, nullptr, 0x1234);
        images[slot] = sheet;
    }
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

} // namespace

BENCHMARK_MAIN();
