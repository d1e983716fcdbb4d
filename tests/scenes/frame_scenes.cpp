// Match scenes on the shipped game folder for the frame benchmarks and the drawn-frame test.
#include "frame_scenes.h"

#include "app/live_match.h"
#include "entities/bomb.h"
#include "entities/bullet.h"
#include "entities/gib.h"
#include "entities/grenade.h"
#include "files/settings.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "platform/assets.h"
#include "players/player.h"
#include "random/random.h"
#include "render/font.h"
#include "render/scene.h"

#include <cstdio>

namespace {

// The n-th of a sequence of points that wander over the whole play area, stepping on to the next
// point until one lies in an open cell.
struct OpenPoints {
    int n = 0;
    void next(int& x, int& y) {
        do {
            ++n;
            x = 25 + n * 37 % 590;
            y = 35 + n * 53 % 420;
        } while (!isPassable(x, y));
    }
};

} // namespace

void loadShippedPictures() {
    settings = Settings{};
    gameFont = loadImage("gfx/myfont.gif", 1);
    loadAssets();
}

void startSceneMatch(const char* levelPath) {
    removeAllPlayers();
    std::snprintf(settings.levelPath, sizeof settings.levelPath, "%s", levelPath);
    std::snprintf(settings.name1, sizeof settings.name1, "%s", "Koloredina");
    std::snprintf(settings.name2, sizeof settings.name2, "%s", "Zarbo");
    settings.image1 = 1;
    settings.image2 = 3;
    settings.killLimit = 1000;
    seedRandom(1);
    frameCounter = 0;
    tileAnimCounter = 0;
    startMatch();
}

void fillBusyWorld() {
    OpenPoints points;
    int x = 0;
    int y = 0;
    for (int i = 0; i < 300; ++i) {
        points.next(x, y);
        new Gib(x, y, i % 5 - 2, -(i % 4), 8 + i % 4);
    }
    for (int i = 0; i < 30; ++i) {
        points.next(x, y);
        new Bomb(x, y, i % 2);
    }
    for (int i = 0; i < 20; ++i) {
        points.next(x, y);
        new Grenade(x, y, i % 2, 24, i % 2);
    }
    for (int i = 0; i < 20; ++i) {
        points.next(x, y);
        new Bullet(x, y, i % 2, i % 2);
    }
}

void fillEveryCell() {
    for (int cell = 0; cell < mapCells; ++cell) {
        tileMap.wall[cell] = 1;
        tileMap.item[cell] = 17;
        tileMap.attribute[cell] = attrAnimated;
    }
}
