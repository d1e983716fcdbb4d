// Creating players and putting them on spawn points.
#include "players/player.h"

#include "files/settings.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "random/random.h"
#include "render/blit.h"

// Each new player enters itself in this table and takes a spawn point at once, so the settings and
// the map's spawn data must be ready before one is created.
Player* players[maxPlayers];
int32_t playerCount;

Player::Player() {
    index = playerCount;
    // The table holds at most maxPlayers; a match never creates more than two.
    if (playerCount < maxPlayers)
        players[playerCount++] = this;
    picture = (index == 0 ? settings.image1 : settings.image2) - 1;
    pickSpawn(*this);
}

void pickSpawn(Player& player) {
    // Also keeps the remainder below from dividing by zero.
    if (spawnPointCount > 0) {
        placeAtSpawn(player, nextRandom() % spawnPointCount);
        return;
    }
    player.x = screenWidth / 2;
    player.y = screenHeight / 2;
}

void placeAtSpawn(Player& player, int n) {
    for (int cell = 0; cell < mapCells; ++cell) {
        if (tileMap.attribute[cell] != attrSpawnPoint)
            continue;
        // With n = 2 the first two spawn cells bring n to 1 and 0 and the third is taken; an n
        // past the last leaves the position unchanged.
        if (--n < 0) {
            player.x = cell % mapColumns * cellSize + cellSize / 2;
            player.y = cell / mapColumns * cellSize + statusHeight + cellSize / 2;
            return;
        }
    }
}

void removeAllPlayers() {
    for (int i = 0; i < playerCount; ++i) {
        // The table owns its players, so each must have been created with new.
        delete players[i];
        players[i] = nullptr;
    }
    playerCount = 0;
}
