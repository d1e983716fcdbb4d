// The match loop: draw, show, read the keyboard, pace, then advance the world by one step.
#include "match/match.h"

#include "entities/entity.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "match/keyboard.h"
#include "match/pacing.h"
#include "render/blit.h"
#include "render/scene.h"
#include "startup/assets.h"
#include "startup/settings.h"
#include "startup/sound.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int32_t frameCounter;

namespace {

constexpr int matchStartSound = 3;

void loadLevelOrExit(const char* path) {
    if (loadMap(path))
        return;
    std::fprintf(stderr, "Chyba scriptu Mapa %s neexistuje !!!", path);
    std::exit(0);
}

} // namespace

void startMatch() {
    playSound(matchStartSound, 1);
    loadLevelOrExit(settings.levelPath);
    startLevel();
}

bool playMatchFrame() {
    drawScene();
    drawImage(0, 0, images[statusBackground]);
    SDL_Flip(images[displaySlot]);
    drainEvents();
    waitFrame();
    updateAll();
    if (frameCounter % 25 == 0)
        regrowItems();
    ++frameCounter;
    return !keyState[keyEscape];
}

void runMatch() {
    startMatch();
    while (playMatchFrame()) {
    }
}
