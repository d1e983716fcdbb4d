// Attacks from cells: the shot from the centre as weapon_use reads it, and the same shot from each
// height of a straight jump, with the jump played by the player update in a sandbox.
#include "ai/weapon_plan.h"

#include "ai/aim.h"
#include "ai/bomb_drop.h"
#include "ai/cell_centre.h"
#include "ai/jump_flight.h"
#include "ai/threats.h"
#include "ai/weapon_use.h"
#include "entities/bomb.h"
#include "entities/entity.h"
#include "map/tilemap.h"
#include "players/player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The player update's foot probes.
constexpr int probeX = 5;
constexpr int probeY = 10;
// A dropped bomb keeps its column and only falls: its cross reaches this far along a row.
constexpr int crossReach = 100;
constexpr int crossWidth = 10;

int facingToward(double fromX, double toX) {
    return toX >= fromX ? 0 : 1;
}

int64_t placeKey(int32_t x, int32_t y, int facing) {
    return (static_cast<int64_t>(x) * 4096 + y) * 2 + facing;
}

// Whether a fighter at rest at (x, y), the height of a standing cell's centre, stays there: it hangs on
// a ladder, or a foot probe meets the floor.
bool standsAt(int cell, int x, int y) {
    return tileMap.item[cell] == itemLadder || !isPassable(x - probeX, y + probeY + 1) ||
           !isPassable(x + probeX, y + probeY + 1);
}

} // namespace

void WeaponPlan::start() {
    gear = gearNone;
    jumps.clear();
    bursts.clear();
    blasts.clear();
    placeOffsets.assign(mapCells, 0);
}

const std::vector<int16_t>& WeaponPlan::jumpHeights(int cell) {
    const int key = cell * 3 + gear;
    auto found = jumps.find(key);
    if (found != jumps.end())
        return found->second;
    // On a ladder a jump press climbs rather than jumps.
    std::vector<int16_t> heights;
    if (tileMap.item[cell] != itemLadder)
        heights = straightJumpHeights(centreX(cell), centreY(cell), gear);
    return jumps.emplace(key, std::move(heights)).first->second;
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

bool WeaponPlan::dropHits(int32_t x, int32_t y, const SeenFighter& target) {
    const int64_t key = placeKey(x, y, 0);
    auto found = blasts.find(key);
    if (found == blasts.end())
        found = blasts.emplace(key, droppedBombBlast(x, y)).first;
    const Burst blast = found->second;
    return inBombCross(pixelGap(blast.x, target.x), pixelGap(blast.y, target.y));
}

template <typename Hits> bool WeaponPlan::findPlace(int cell, Hits hits) {
    const int centre = truncated(centreX(cell));
    const int y = truncated(centreY(cell));
    // The centre first, then a pixel either side of it, and so on to the cell's edges. A fighter comes
    // to rest within a pixel of where it means to, so the pixels either side must do too.
    for (int step = 0; step < cellSize - 1; ++step) {
        const int offset = step % 2 == 1 ? (step + 1) / 2 : -step / 2;
        const int place = centre + offset;
        if (standsAt(cell, place, y) && hits(place, y, place) && hits(place - 1, y, place) &&
            hits(place + 1, y, place)) {
            placeOffsets[cell] = static_cast<int8_t>(offset);
            return true;
        }
    }
    return false;
}

bool WeaponPlan::findDrop(int cell, const SeenFighter& target) {
    const int centre = truncated(centreX(cell));
    // Out of reach of both arms whatever it does: too far along the row, or below the target.
    if (std::abs(centre - truncated(target.x)) >= crossReach + cellSize ||
        centreY(cell) > target.y + crossWidth)
        return false;
    // Beside the centre only where the bomb's column then meets the target's.
    return findPlace(cell, [&](int x, int y, int place) {
        return (place == centre || pixelGap(place, target.x) < crossWidth) && dropHits(x, y, target);
    });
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

bool WeaponPlan::jumpMeets(int weapon, int cell, int facing, const std::vector<SeenFighter>& path, int lead) {
    if (weapon == weaponBomb || weapon == weaponNone || path.empty())
        return false;
    const double x = centreX(cell);
    const std::vector<int16_t>& heights = jumpHeights(cell);
    const int last = static_cast<int>(path.size()) - 1;
    for (int k = 0; k < static_cast<int>(heights.size()); ++k) {
        const int y = heights[k];
        // The path holds the fighter's places from now on; a look before it takes its first place.
        const SeenFighter& near = path[std::clamp(lead + k, 0, last)];
        const int flight = std::max(0, shotFrames(weapon, x, near.x));
        const SeenFighter& target = path[std::clamp(lead + k + flight, 0, last)];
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
        // A fighter off a cell's centre (knocked against a wall, say) may be out of the blow's reach from
        // every centre, but not from beside one.
        const auto blowHits = [&](int bx, int by, int place) {
            return hitsFrom(weaponBlow, bx, by, facingToward(place, target.x), target);
        };
        if (standing) {
            result[cell] = Attack::standing;
            placeOffsets[cell] = 0;
        } else if (weapon == weaponBlow && std::fabs(x - target.x) < 2 * cellSize &&
                   findPlace(cell, blowHits)) {
            result[cell] = Attack::standing;
        } else if (weapon == weaponBomb) {
            if (result[cell] == Attack::none && findDrop(cell, target))
                result[cell] = Attack::dropping;
        }
        // Grenade jumps are tried only near the target: a throw flies a few cells at most.
        else if ((weapon != weaponGrenade || std::fabs(x - target.x) < 8 * cellSize) &&
                 std::fabs(y - target.y) < 7 * cellSize && jumpHits(weapon, cell, toward, target))
            result[cell] = Attack::jumping;
    }
}
