// A bomb played to its end in a sandbox, with its own updates.
#include "ai/bomb_drop.h"

#include "ai/world_sandbox.h"
#include "entities/bomb.h"
#include "players/player.h"

#include <new>

Burst droppedBombBlast(int32_t x, int32_t y) {
    WorldSandbox sandbox;
    // Out of the world, the sandbox's fighter neither kicks the bomb nor is hurt by it.
    sandbox.fighter().respawnTimer = 1;
    Bomb* bomb = new (std::nothrow) Bomb(x, y, -1);
    if (!bomb)
        return {x, y};
    // The update in which its age reaches the fuse moves it once more and then blows it up.
    for (int32_t update = 0; update <= bombFuse && bomb->alive != 0; ++update)
        bomb->update();
    return {bomb->x, bomb->y};
}
