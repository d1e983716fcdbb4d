// The delayed look at the other fighter: a ring of the last looks.
#include "ai/sight.h"

#include "players/player.h"

void Sight::start(int delayFrames) {
    looks.assign(delayFrames + 1, SeenFighter{});
    newest = -1;
    taken = 0;
}

const SeenFighter& Sight::look(const Player& other) {
    const int size = static_cast<int>(looks.size());
    newest = (newest + 1) % size;
    SeenFighter& now = looks[newest];
    now.inPlay = other.respawnTimer <= 0;
    now.x = other.x;
    now.y = other.y;
    now.vy = other.vy;
    now.health = other.health;
    now.weapon = other.weapon;
    now.facing = other.facing;
    if (taken < size)
        ++taken;
    // The oldest look kept: the slot after the newest once the ring is full, the first one before.
    return taken < size ? looks[0] : looks[(newest + 1) % size];
}
