// The match: its start, its drawing and its world step, and the rule that ends it.
#include "match/match.h"

#include "entities/entity.h"
#include "files/settings.h"
#include "input/keyboard.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "platform/assets.h"
#include "platform/sound.h"
#include "players/drawing.h"
#include "players/movement.h"
#include "players/player.h"
#include "render/blit.h"
#include "render/scene.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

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

std::string startSettingsLevel() {
    playSound(matchStartSound, 1);
    std::string bytes = loadLevelOrExit(settings.levelPath, settings.levelPath);
    startLoadedMatch();
    return bytes;
}

void startLoadedMatch() {
    startLevel();
    // The player table keeps both players for the rest of the run.
    player1 = new Player;
    player2 = new Player;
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

namespace {

bool playedMatchOver() {
    return keyState[keyEscape] || player1->score >= settings.killLimit ||
           player2->score >= settings.killLimit;
}

bool never() {
    return false;
}

} // namespace

const Stage playedMatch{drawMatchFrame, advanceMatch, playedMatchOver};
const Stage recordedMatch{drawMatchFrame, advanceMatch, never};
