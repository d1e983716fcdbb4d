// Grenades: a centre-point wall test, the fuse, and the blast that hurts and credits the owner.
#include "entities/grenade.h"

#include "entities/effect.h"
#include "entities/sounds.h"
#include "map/tilemap.h"
#include "platform/assets.h"
#include "platform/sound.h"
#include "players/damage.h"
#include "players/player.h"
#include "render/blit.h"
#include "statistics/match_statistics.h"

namespace {

constexpr int blastDamage = 75;
constexpr float gravity = 0.1f;
constexpr float fastestFall = 6;

} // namespace

float thrownGrenadeVx(int32_t facing) {
    // Facing 0 gives 3 - 0 = 3, to the right; facing 1 gives 3 - 6 = -3, to the left.
    return static_cast<float>(3 - 6 * facing);
}

void flyGrenade(int32_t& x, int32_t& y, float& vx, float& vy) {
    // From rest it then falls straight down.
    const int nextX = static_cast<int>(static_cast<double>(x) + vx);
    // The cast drops the fraction, so at a positive y a fall from rest shows no movement until vy
    // reaches 1, about ten steps of gravity later.
    const int nextY = static_cast<int>(static_cast<double>(y) + vy);
    if (isPassable(nextX, nextY)) {
        x = nextX;
        y = nextY;
        vy += gravity;
        if (vy > fastestFall)
            vy = fastestFall;
    } else {
        // The position stays at the last passable point. Since the speed is only zeroed, the next
        // step tries again and gravity builds up anew.
        vx = 0;
        vy = 0;
    }
}

Grenade::Grenade(int32_t startX, int32_t startY, int32_t facing, int32_t grenadeFrame, int32_t thrower)
    : Grenade(startX, startY, thrownGrenadeVx(facing), thrownGrenadeVy, grenadeFrame, thrower,
              images[weaponSheet]) {}

Grenade::Grenade(int32_t startX, int32_t startY, int32_t startVx, int32_t startVy, int32_t pieceFrame,
                 int32_t thrower)
    : Grenade(startX, startY, static_cast<float>(startVx), static_cast<float>(startVy), pieceFrame, thrower,
              images[fighterSheet]) {
    // The blast in update reads this to choose which kind of harm it notes.
    bodyPiece = true;
}

Grenade::Grenade(int32_t startX, int32_t startY, float startVx, float startVy, int32_t grenadeFrame,
                 int32_t thrower, SDL_Surface* grenadeSheet)
    : sheet(grenadeSheet) {
    x = startX;
    y = startY;
    frame = grenadeFrame;
    owner = thrower;
    age = 0;
    vx = startVx;
    vy = startVy;
}

void Grenade::update() {
    flyGrenade(x, y, vx, vy);
    // Age is 0 in the first update and rises by one after this test, so the test holds exactly
    // once.
    if (age == grenadeFuse) {
        for (int i = 0; i < playerCount; ++i) {
            Player& player = *players[i];
            // The reach is a square and its edge is outside: a gap of 29 on both axes hurts, 30 on
            // either does not. Players with a respawn timer still running are passed over, but the
            // owner gets no exception.
            if (player.respawnTimer <= 0 && pixelGap(x, player.x) < grenadeBlastReach &&
                pixelGap(y, player.y) < grenadeBlastReach) {
                noteHarm(player, bodyPiece ? Harm::explosiveBody : Harm::grenade, owner);
                damageFromOwner(player, blastDamage, owner);
            }
        }
        // This only marks the grenade as finished; the lines below still use its position, and the
        // update pass removes it afterwards.
        alive = 0;
        playSoundAt(x, y, explosionSound, explosionChannel);
        spawnEffect(x - 30, y - 30, images[blastSheet], 0, 5, 5);
    }
    ++age;
}

void Grenade::draw() {
    drawSprite(x - 10, y - 10, sheet, frame);
}
