// The lead: speed and fall read from the looks, played forward with the player update's pull.
#include "ai/aim.h"

#include "map/tilemap.h"
#include "players/player.h"

#include <cmath>

namespace {

constexpr double gravity = 0.2f;
constexpr double fastestFall = 6.0;
constexpr double bulletSpeed = 3.0; // a bullet flies 3 pixels a frame
constexpr int feetBelow = 10;

} // namespace

SeenFighter leadTarget(const SeenFighter& seen, const SeenFighter& before, int frames) {
    if (!seen.inPlay || !before.inPlay || frames <= 0)
        return seen;
    const double vx = seen.x - before.x;
    double vy = seen.y - before.y;
    // A look that jumped further than a fighter moves is a new life, not a speed.
    if (std::fabs(vx) > cellSize || std::fabs(vy) > cellSize)
        return seen;
    double x = seen.x;
    double y = seen.y;
    const bool airborne = vy != 0;
    for (int frame = 0; frame < frames; ++frame) {
        if (airborne) {
            vy = std::fmin(vy + gravity, fastestFall);
            if (vy > 0 && !isPassable(truncated(x), truncated(y + vy + feetBelow)))
                vy = 0;
        }
        if (isPassable(truncated(x + vx), truncated(y)))
            x += vx;
        y += vy;
    }
    SeenFighter led = seen;
    led.x = x;
    led.y = y;
    return led;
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
