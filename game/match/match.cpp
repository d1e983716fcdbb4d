// The match loop: draw, show, read the keyboard, pace, then advance the world and the players by one step.
#include "match/match.h"

#include "entities/entity.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "match/pacing.h"
#include "match/pause.h"
#include "match/victory.h"
#include "players/drawing.h"
#include "players/movement.h"
#include "players/player.h"
#include "render/blit.h"
#include "render/scene.h"
#include "replay/recorder.h"
#include "startup/assets.h"
#include "startup/settings.h"
#include "startup/sound.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

int32_t frameCounter;
uint32_t matchSeed;

namespace {

constexpr int matchStartSound = 3;

Player* player1;
Player* player2;

} // namespace

std::string loadLevelOrExit(const char* path, const char* shownName) {
    // The level is read once and played from these bytes, so a replay keeps exactly what was played.
    std::optional<std::string> bytes = readMapFile(path);
    if (bytes && loadMapBytes(*bytes))
        return std::move(*bytes);
    std::fprintf(stderr, "Chyba scriptu Mapa %s neexistuje !!!", shownName);
    std::exit(0);
}

void startMatch() {
    playSound(matchStartSound, 1);
    startRecording(loadLevelOrExit(settings.levelPath, settings.levelPath), matchSeed);
    startLoadedMatch();
}

void startLoadedMatch() {
    startLevel();
    // The player table keeps both players for the rest of the run.
    player1 = new Player;
    player2 = new Player;
    startControls(matchSeed);
}

void drawMatchFrame() {
    drawScene();
    drawImage(0, 0, images[statusBackground]);
    drawPlayer(*player1);
    drawPlayer(*player2);
}

void advanceMatch(const PlayerCommand& first, const PlayerCommand& second) {
    updateAll();
    if (frameCounter % 25 == 0)
        regrowItems();
    updatePlayer(*player1, first.left, first.right, first.jump, first.fire);
    updatePlayer(*player2, second.left, second.right, second.jump, second.fire);
    ++frameCounter;
}

bool playMatchFrame() {
    drawMatchFrame();
    SDL_Flip(images[displaySlot]);
    drainEvents();
    // A paused match goes on from this same frame; Escape during the pause ends it with no frame more.
    if (pauseRequested() && !holdPaused())
        return false;
    // Held keys are read before the wait: nothing takes events during it, so they read the same after.
    PlayerCommand commands[2];
    readCommands(commands);
    recordCommands(commands);
    waitFrame();
    advanceMatch(commands[0], commands[1]);
    return !keyState[keyEscape] && player1->score < settings.killLimit && player2->score < settings.killLimit;
}

void runMatch() {
    startMatch();
    saveRecordingAtExit();
    while (playMatchFrame()) {
    }
    recordMatchEnd();
    runVictoryScreen();
    saveRecording();
}
