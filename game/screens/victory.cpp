// The victory screen: the same kind of frame as the match, on maps/win1, with no player input.
#include "screens/victory.h"

#include "entities/entity.h"
#include "files/settings.h"
#include "input/keyboard.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "platform/assets.h"
#include "platform/sound.h"
#include "players/drawing.h"
#include "players/movement.h"
#include "players/player.h"
#include "render/blit.h"
#include "render/font.h"
#include "render/scene.h"

#include <cstdio>
#include <initializer_list>

namespace {

constexpr int victorySound = 3; // the match's start sound

// Fixed when the screen begins: scores that change on the screen show only in the status bars.
char headline[64];

const char* nameOf(int index) {
    return index == 0 ? settings.name1 : settings.name2;
}

// Texts in Windows-1250: "Hráč %s zvítězil !!!", "Nerozhodně".
void writeHeadline(int winner, bool draw) {
    const bool czech = settings.language == 0;
    if (draw)
        std::snprintf(headline, sizeof headline, "%s", czech ? "Nerozhodn\xEC" : "Uncertainly");
    else if (czech)
        std::snprintf(headline, sizeof headline,
                      "Hr\xE1\xE8 %s zv\xEDt\xEC"
                      "zil !!!",
                      nameOf(winner));
    else
        std::snprintf(headline, sizeof headline, "%s is winner !!!", nameOf(winner));
}

} // namespace

void startVictoryScreen() {
    loadLevelOrExit("maps/win1", "win1.amp");
    startLevel();
    Player& player1 = *players[0];
    Player& player2 = *players[1];
    if (player1.score > player2.score) {
        placeAtSpawn(player1, 0);
        placeAtSpawn(player2, 1);
        writeHeadline(0, false);
    } else if (player2.score > player1.score) {
        placeAtSpawn(player1, 1);
        placeAtSpawn(player2, 0);
        writeHeadline(1, false);
    } else {
        placeAtSpawn(player1, 1);
        placeAtSpawn(player2, 1);
        writeHeadline(0, true);
    }
    frameCounter = 0;
    // A countdown of one revives a player in place, dead or alive, with its weapon, gear and speeds.
    for (Player* player : {&player1, &player2}) {
        player->respawnTimer = 1;
        updatePlayer(*player, false, false, false, false);
    }
    playSound(victorySound, 1);
}

namespace {

void drawVictoryFrame() {
    drawImage(0, 0, images[statusBackground]);
    drawScene();
    drawText(images[displaySlot], gameFont, 320, 50, headline, centreHorizontally);
    drawText(images[displaySlot], gameFont, 320, 460,
             settings.language == 0 ? "stiskni escape" : "press escape", centreHorizontally);
    drawPlayer(*players[0]);
    drawPlayer(*players[1]);
}

void advanceVictory(const PlayerCommand&, const PlayerCommand&) {
    updateAll();
    if (frameCounter % 25 == 0)
        regrowItems();
    // A player who dies here stays out of sight: only players in play are updated.
    for (int i = 0; i < 2; ++i)
        if (players[i]->respawnTimer == 0)
            updatePlayer(*players[i], false, false, false, false);
    ++frameCounter;
}

bool victoryOver() {
    return keyState[keyEscape] || frameCounter >= victoryScreenFrames;
}

} // namespace

const Stage victoryScreen{drawVictoryFrame, advanceVictory, victoryOver};

const char* victoryHeadline() {
    return headline;
}
