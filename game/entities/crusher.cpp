// Crushers: one pixel every third frame down to the floor and back up under the ceiling; the shaft
// above the block is solid; a player under its last 14 pixels of descent dies.
#include "entities/crusher.h"

#include "entities/entity.h"
#include "entities/sounds.h"
#include "map/tilemap.h"
#include "platform/assets.h"
#include "platform/sound.h"
#include "players/damage.h"
#include "players/player.h"
#include "render/blit.h"
#include "statistics/match_statistics.h"

namespace {

constexpr int32_t moveEvery = 3;
constexpr int shaftOffset = 2; // the shaft's item code follows the block's
constexpr int crushReach = 10;
constexpr double crushDepth = 15;

// The map row that holds screen pixel row y. The division cuts toward zero like every other in the
// game, so the status strip's pixel rows 1 to 19 count as row 0; only y 0 and above the screen give
// rows above the grid.
int rowHolding(int32_t y) {
    return (y - statusHeight) / cellSize;
}

} // namespace

Crusher::Crusher(int32_t startX, int32_t startY, int32_t blockFrame) : direction(1) {
    x = startX;
    y = startY;
    frame = blockFrame;
    age = 0;
}

int Crusher::wallAt(int row) const {
    const int column = x / cellSize;
    if (row < 0 || column < 0 || column >= mapColumns)
        return 1;
    if (row >= mapRows)
        return 0;
    return tileMap.wall[row * mapColumns + column];
}

void Crusher::setShaft(int row, int code) const {
    if (row >= 0 && row < mapRows && wallAt(row) == 0)
        setItem(x / cellSize, row, code);
}

void Crusher::moveDown() {
    // Turns when the pixel just below the figure lies in a wall.
    if (wallAt(rowHolding(y + 10)) != 0) {
        direction = 0;
        playSound(crushSound, machineryChannel);
        return;
    }
    ++y;
    setShaft(rowHolding(y - 11), frame + shaftOffset);
}

void Crusher::moveUp() {
    // Turns silently when the pixel just above its centre lies in a wall.
    if (wallAt(rowHolding(y - 1)) != 0) {
        direction = 1;
        return;
    }
    --y;
    // A cell is cleared as soon as the figure's bottom pixel row enters it.
    setShaft(rowHolding(y + 9), 0);
}

Crusher::Motion Crusher::foreseen(Motion at, int32_t counter) const {
    if (counter % moveEvery != 0)
        return at;
    if (at.direction == 1) {
        if (wallAt(rowHolding(at.y + 10)) != 0)
            at.direction = 0;
        else
            ++at.y;
    }
    if (at.direction == 0) {
        if (wallAt(rowHolding(at.y - 1)) != 0)
            at.direction = 1;
        else
            --at.y;
    }
    return at;
}

bool Crusher::crushes(int32_t blockY, double px, double py) const {
    return pixelGap(x, px) < crushReach && blockY < py && py - blockY < crushDepth;
}

void Crusher::crushPlayers() const {
    for (int i = 0; i < playerCount; ++i) {
        Player& player = *players[i];
        // The level kills here: nobody scores.
        if (player.respawnTimer <= 0 && crushes(y, player.x, player.y)) {
            noteHarm(player, Harm::crusher, -1);
            killPlayer(player);
        }
    }
}

void Crusher::update() {
    if (frameCounter % moveEvery == 0) {
        if (direction == 1)
            moveDown();
        // A crusher that has just turned at the floor already rises in the same update.
        if (direction == 0)
            moveUp();
    }
    crushPlayers();
}

void Crusher::draw() {
    drawSprite(x - 10, y - 10, images[itemSheet], frame);
}
