// Attacks from cells: the shot from the centre as weapon_use reads it, and the same shot from each
// height of a straight jump, with the jump played by the player update's own steps and constants.
#include "ai/weapon_plan.h"

#include "ai/cell_centre.h"
#include "ai/threats.h"
#include "ai/weapon_use.h"
#include "map/tilemap.h"
#include "players/player.h"

#include <cmath>

namespace {

// The player update's jump: its first speed, the pull each airborne frame, the head and feet probes.
constexpr double jumpSpeed = -7.0;
constexpr double gravity = 0.2f;
constexpr int probeX = 5;
constexpr int probeY = 10;
constexpr int longestJump = 90;

int facingToward(double fromX, double toX) {
    return toX >= fromX ? 0 : 1;
}

int64_t placeKey(int32_t x, int32_t y, int facing) {
    return (static_cast<int64_t>(x) * 4096 + y) * 2 + facing;
}

} // namespace

void WeaponPlan::start() {
    jumps.clear();
    bursts.clear();
}

const std::vector<int16_t>& WeaponPlan::jumpHeights(int cell) {
    auto found = jumps.find(cell);
    if (found != jumps.end())
        return found->second;
    std::vector<int16_t> heights;
    // On a ladder a jump press climbs rather than jumps.
    if (tileMap.item[cell] == itemLadder)
        return jumps.emplace(cell, std::move(heights)).first->second;
    const double x = centreX(cell);
    double y = centreY(cell);
    double vy = jumpSpeed;
    for (int frame = 0; frame < longestJump; ++frame) {
        vy += gravity;
        const bool headClear = isPassable(truncated(x - probeX), truncated(y + vy - probeY)) &&
                               isPassable(truncated(x + probeX), truncated(y - probeY));
        if (vy < 0 && !headClear)
            vy = 0;
        const bool landing = vy > 0 && (!isPassable(truncated(x - probeX), truncated(y + vy + probeY)) ||
                                        !isPassable(truncated(x + probeX), truncated(y + vy + probeY)));
        if (landing)
            break;
        y += vy;
        heights.push_back(static_cast<int16_t>(y));
    }
    return jumps.emplace(cell, std::move(heights)).first->second;
}

bool WeaponPlan::grenadeHits(int32_t x, int32_t y, int facing, const SeenFighter& target) {
    const int64_t key = placeKey(x, y, facing);
    auto found = bursts.find(key);
    if (found == bursts.end()) {
        const Burst burst = thrownGrenadeBurst(x, y, facing);
        found = bursts.emplace(key, static_cast<int64_t>(burst.x) * 65536 + burst.y).first;
    }
    const Burst burst{static_cast<int32_t>(found->second / 65536),
                      static_cast<int32_t>(found->second % 65536)};
    return burstReaches(burst, target.x, target.y, -6) && !burstReaches(burst, x, y, cellSize);
}

bool WeaponPlan::jumpHits(int weapon, int cell, int facing, const SeenFighter& target) {
    // A bomb falls from where it is dropped: only a standing drop is planned.
    if (weapon == weaponBomb || weapon == weaponNone)
        return false;
    const double x = centreX(cell);
    for (int16_t y : jumpHeights(cell)) {
        const bool hits = weapon == weaponGrenade ? grenadeHits(truncated(x), y, facing, target)
                                                  : hitsFrom(weapon, x, y, facing, target);
        if (hits)
            return true;
    }
    return false;
}

std::vector<Attack> WeaponPlan::attacks(int weapon, const std::vector<SeenFighter>& targets,
                                        const std::vector<int>& cells) {
    std::vector<Attack> result(mapCells, Attack::none);
    for (const SeenFighter& target : targets)
        addAttacks(result, weapon, target, cells);
    return result;
}

void WeaponPlan::addAttacks(std::vector<Attack>& result, int weapon, const SeenFighter& target,
                            const std::vector<int>& cells) {
    if (!target.inPlay || weapon == weaponNone)
        return;
    for (int cell : cells) {
        if (result[cell] == Attack::standing)
            continue;
        const double x = centreX(cell);
        const double y = centreY(cell);
        const int toward = facingToward(x, target.x);
        // A grenade may also be thrown away from the fighter, to fall from a ledge onto it.
        const bool standing = weapon == weaponGrenade
                                  ? grenadeHits(truncated(x), truncated(y), toward, target) ||
                                        grenadeHits(truncated(x), truncated(y), 1 - toward, target)
                                  : hitsFrom(weapon, x, y, toward, target);
        if (standing)
            result[cell] = Attack::standing;
        // Grenade jumps are tried only near the target: a throw flies a few cells at most.
        else if ((weapon != weaponGrenade || std::fabs(x - target.x) < 8 * cellSize) &&
                 std::fabs(y - target.y) < 7 * cellSize && jumpHits(weapon, cell, toward, target))
            result[cell] = Attack::jumping;
    }
}
