// Bombs: falling and resting, kicks, the cross-shaped blast, the chain and the arms of fire.
#include "entities/bomb.h"

#include "entities/effect.h"
#include "entities/sounds.h"
#include "map/tilemap.h"
#include "platform/assets.h"
#include "platform/sound.h"
#include "players/damage.h"
#include "players/player.h"
#include "render/blit.h"
#include "statistics/match_statistics.h"

#include <cstdlib>

namespace {

constexpr int32_t bombFrame = 30;
constexpr int blastDamage = 100;
constexpr int placeGap = 20; // a bomb dropped this close to another on both axes is void
constexpr int blockGap = 15; // bombs keep this far apart on both axes
constexpr float gravity = 0.2f;
constexpr float fastestFall = 6;
constexpr float kickSpeed = 4;
constexpr int fireArmCells = 5;

// A position plus an offset formed in double precision, cut to whole pixels.
int32_t plus(int32_t at, double offset) {
    return static_cast<int32_t>(at + offset);
}

} // namespace

bool inBombCross(int dx, int dy) {
    return (dx < 100 && dy < 10) || (dx < 10 && dy < 100);
}

Bomb::Bomb(int32_t startX, int32_t startY, int32_t dropper) : blinkCounter(0) {
    x = startX;
    y = startY;
    owner = dropper;
    frame = bombFrame;
    passable = 0;
    age = 0;
    Entity* other = entityHead;
    do {
        if (other != this && other->passable == 0 && std::abs(x - other->x) < placeGap &&
            std::abs(y - other->y) < placeGap) {
            alive = 0;
            break;
        }
        other = other->next;
    } while (other != entityHead);
}

bool Bomb::isFreeForBomb(int32_t px, int32_t py) const {
    Entity* other = entityHead;
    do {
        if (other != this && other->passable == 0 && std::abs(px - other->x) < blockGap &&
            std::abs(py - other->y) < blockGap)
            return false;
        other = other->next;
    } while (other != entityHead);
    // The status strip counts as row 0.
    const int32_t mapY = py - statusHeight < 0 ? 0 : py - statusHeight;
    if (mapY / cellSize >= mapRows)
        return true;
    if (px < 0 || px / cellSize >= mapColumns)
        return false;
    return tileMap.wall[mapY / cellSize * mapColumns + px / cellSize] == 0;
}

void Bomb::fall() {
    // Probed 4 pixels to each side, 9 below the next position. Resting on a floor, the probe meets it
    // only in one update of six, so a resting bomb still slides sideways in the other five.
    const int32_t probeY = plus(y, double{vy} + 9);
    if (isFreeForBomb(plus(x, double{vx} - 4), probeY) && isFreeForBomb(plus(x, double{vx} + 4), probeY)) {
        x = plus(x, vx);
        y = plus(y, vy);
        vy += gravity;
        if (vy > fastestFall)
            vy = fastestFall;
    } else {
        vy = 0;
    }
}

void Bomb::stopAtObstacles() {
    // Tested every update, so a bomb lying against a wall knocks again whenever its side is blocked.
    const int32_t probeY = plus(y, vy);
    if (!isFreeForBomb(plus(x, double{vx} - 5), probeY) || !isFreeForBomb(plus(x, double{vx} + 5), probeY)) {
        vx = 0;
        playSound(bombKickSound, knockChannel);
    }
}

void Bomb::takeKicks() {
    for (int i = 0; i < playerCount; ++i) {
        const Player& player = *players[i];
        // A player waiting to respawn is not in the world and kicks nothing.
        if (player.respawnTimer > 0 || pixelGap(y, player.y) >= 8)
            continue;
        const double d = x - player.x;
        if (player.vx > 1.0 && d > 4.0 && d < 10.0) {
            vx = kickSpeed;
            playSound(bombKickSound, knockChannel);
        }
        if (player.vx < -1.0 && d < -4.0 && d > -10.0) {
            vx = -kickSpeed;
            playSound(bombKickSound, knockChannel);
        }
    }
}

void Bomb::explode() {
    alive = 0;
    playSoundAt(x, y, explosionSound, explosionChannel);
    // Walls do not shield anybody; the dropper is hurt like the others.
    for (int i = 0; i < playerCount; ++i) {
        Player& player = *players[i];
        if (player.respawnTimer <= 0 && inBombCross(pixelGap(x, player.x), pixelGap(y, player.y))) {
            noteHarm(player, Harm::bomb, owner);
            damageFromOwner(player, blastDamage, owner);
        }
    }
    // Bombs in the cross go off in their own next update: later in this pass, or in the next frame.
    Entity* other = entityHead;
    do {
        if (other != this && other->passable == 0 &&
            inBombCross(std::abs(x - other->x), std::abs(y - other->y)))
            other->age = bombFuse;
        other = other->next;
    } while (other != entityHead);
    spreadFire();
}

void Bomb::spreadFire() const {
    SDL_Surface* const sheet = images[weaponSheet];
    spawnEffect(x, y, sheet, frame - 3, 0, 50);
    // Each arm runs cell by cell from the bomb's own cell and stops at the first wall; the test point
    // is the top-left pixel of the cell k steps away. Nearer flames burn longer.
    const struct {
        int dx, dy, firstFrame;
    } arms[] = {{1, 0, frame - 2}, {-1, 0, frame - 2}, {0, 1, frame - 1}, {0, -1, frame - 1}};
    for (const auto& arm : arms)
        for (int k = 1; k <= fireArmCells; ++k) {
            if (!isPassable((x / cellSize + arm.dx * k) * cellSize, (y / cellSize + arm.dy * k) * cellSize))
                break;
            spawnEffect(x + arm.dx * cellSize * k, y + arm.dy * cellSize * k, sheet, arm.firstFrame, 0,
                        50 - 10 * k);
        }
}

void Bomb::update() {
    fall();
    stopAtObstacles();
    takeKicks();
    if (age == bombFuse)
        explode();
    ++age;
    ++blinkCounter;
}

void Bomb::draw() {
    // The glowing picture first: five updates glowing, five plain.
    drawSprite(x - 10, y - 10, images[weaponSheet], blinkCounter % 10 < 5 ? frame + 1 : frame);
}
