// The lead: the speeds read from the looks, played forward by the game's own player update.
#include "ai/aim.h"

#include "ai/sandbox_fighter.h"
#include "ai/world_sandbox.h"
#include "entities/entity.h"
#include "map/tilemap.h"
#include "players/movement.h"
#include "players/player.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double bulletSpeed = 3.0; // a bullet flies 3 pixels a frame
// Slower than this across, a fighter is taken to be pressing neither way: a run settles near 1.87
// pixels a frame, and a glide with nothing pressed loses three tenths of its speed every frame.
constexpr double runningSpeed = 1.0;

} // namespace

std::vector<SeenFighter> leadPath(const SeenFighter& seen, const SeenFighter& before, int frames) {
    std::vector<SeenFighter> path(1 + std::max(frames, 0), seen);
    const double vx = seen.x - before.x;
    const double vy = seen.y - before.y;
    // A look that jumped further than a fighter moves is a new life, not a speed.
    if (!seen.inPlay || !before.inPlay || frames <= 0 || std::fabs(vx) > cellSize || std::fabs(vy) > cellSize)
        return path;
    const bool left = vx <= -runningSpeed;
    const bool right = vx >= runningSpeed;
    WorldSandbox sandbox;
    Player& fighter = sandbox.fighter();
    placeSandboxFighter(fighter, seen.x, seen.y, vx, vy, gearNone, 0);
    for (int frame = 1; frame <= frames; ++frame) {
        path[frame] = path[frame - 1];
        if (fighter.respawnTimer > 0)
            continue;
        updateAll();
        updatePlayer(fighter, left, right, false, false);
        if (fighter.respawnTimer <= 0) {
            path[frame].x = fighter.x;
            path[frame].y = fighter.y;
        }
    }
    return path;
}

int shotFrames(int weapon, double x, double targetX) {
    switch (weapon) {
    case weaponGun:
        return static_cast<int>(std::fabs(targetX - x) / bulletSpeed);
    case weaponBlow:
        return 0;
    default:
        return -1;
    }
}
