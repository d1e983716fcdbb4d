// Weapon use: each weapon's reach read from the rules of its shot.
#include "ai/weapon_use.h"

#include "ai/threats.h"
#include "entities/bomb.h"
#include "map/tilemap.h"
#include "players/player.h"

#include <cmath>

namespace {

// The blow hits a centre inside the 19 x 19 square 12 pixels in front.
constexpr int blowReach = 12;
constexpr int blowSlack = 10;
// A bullet hits within 10 pixels; a shot is only worth it when the rows line up closer than that.
constexpr int shotSlack = 7;
// A bomb is only dropped with the other fighter well inside its cross.
constexpr int crossSlack = 15;

} // namespace

bool hitsFrom(int weapon, double x, double y, int facing, const SeenFighter& target) {
    const int ahead = facing == 0 ? 1 : -1;
    const double dx = target.x - x;
    const double dy = target.y - y;
    switch (weapon) {
    case weaponBlow:
        return std::fabs(dx - ahead * blowReach) < blowSlack && std::fabs(dy) < blowSlack;
    case weaponGun:
        return dx * ahead > 0 && std::fabs(dy) < shotSlack && clearRow(x, target.x, y);
    case weaponGrenade: {
        // Worth it only when the thrower, standing where it threw, is well out of the blast.
        const Burst burst = thrownGrenadeBurst(truncated(x), truncated(y), facing);
        return burstReaches(burst, target.x, target.y, -6) && !burstReaches(burst, x, y, cellSize);
    }
    case weaponBomb: {
        // Its blast takes exactly a full health, which leaves the victim to die uncredited at its next
        // update: a bomb scores only on a fighter already hurt.
        if (target.health >= fullHealth)
            return false;
        const int gapX = static_cast<int>(std::fabs(dx)) + crossSlack;
        const int gapY = static_cast<int>(std::fabs(dy)) + crossSlack;
        return inBombCross(gapX, static_cast<int>(std::fabs(dy))) ||
               inBombCross(static_cast<int>(std::fabs(dx)), gapY);
    }
    default:
        return false;
    }
}

bool clearRow(double x1, double x2, double y) {
    const int from = truncated(x1 < x2 ? x1 : x2);
    const int to = truncated(x1 < x2 ? x2 : x1);
    for (int x = from; x <= to; x += 3)
        if (!isPassable(x, truncated(y)))
            return false;
    return true;
}

bool fireHits(const Player& self, const SeenFighter& target) {
    return target.inPlay && self.fireCooldown == 0 && self.ammo > 0 &&
           hitsFrom(self.weapon, self.x, self.y, self.facing, target);
}

bool hitsWhenTurned(const Player& self, const SeenFighter& target) {
    // A weapon that hits the same either way (a bomb's cross) is never a reason to turn.
    return target.inPlay && self.ammo > 0 && hitsFrom(self.weapon, self.x, self.y, 1 - self.facing, target) &&
           !hitsFrom(self.weapon, self.x, self.y, self.facing, target);
}
