// Damage and death: 21 body pieces from the place of death, then the wait on a new spawn point.
#include "players/damage.h"

#include "entities/gib.h"
#include "platform/sound.h"
#include "players/player.h"
#include "players/sounds.h"
#include "random/random.h"
#include "statistics/match_statistics.h"

namespace {

constexpr int pieceFrames = 8; // chunk, leg, arm, then the head at +11
constexpr int headFrame = 11;
constexpr int bodyPieces = 20;

// Up 0 to 3 pixels per frame, each speed for five of twenty remainders.
float pieceVy(int32_t r) {
    return static_cast<float>(-(r % 20 / 5));
}

// Sideways -2 to +1 pixels per frame, so more pieces fly left than right.
float pieceVx(int32_t r) {
    return static_cast<float>(r % 20 / 5 - 2);
}

} // namespace

bool damagePlayer(Player& player, int amount) {
    player.health -= amount;
    // A player left at exactly 0 lives on until the end of its own next update.
    if (player.health >= 0)
        return false;
    killPlayer(player);
    playSound(killSound, 1);
    return true;
}

void damageFromOwner(Player& victim, int amount, int32_t owner) {
    if (!damagePlayer(victim, amount) || victim.index == owner)
        return;
    noteKill(owner, victim);
    for (int i = 0; i < playerCount; ++i)
        if (players[i]->index == owner)
            ++players[i]->score;
}

void killPlayer(Player& player) {
    noteDeath(player);
    const int x = truncated(player.x);
    const int y = truncated(player.y);
    const int firstFrame = player.picture * 16;
    for (int piece = 0; piece < bodyPieces; ++piece) {
        // Three draws a piece, in this order: the frame, then vy, then vx.
        const int32_t r1 = nextRandom();
        const int32_t r2 = nextRandom();
        const int32_t r3 = nextRandom();
        spawnGib(x, y, pieceVx(r3), pieceVy(r2), firstFrame + pieceFrames + r1 % 3, player.explosiveBody,
                 player.index);
    }
    const int32_t r2 = nextRandom();
    const int32_t r3 = nextRandom();
    spawnGib(x, y, pieceVx(r3), pieceVy(r2), firstFrame + headFrame, player.explosiveBody, player.index);

    player.respawnTimer = respawnFrames;
    player.health = 0;
    player.weapon = weaponNone;
    player.gear = gearNone;
    player.fallDistance = 0;
    player.explosiveBody = 0;
    pickSpawn(player);
    playSound(burstSound, 3);
}
