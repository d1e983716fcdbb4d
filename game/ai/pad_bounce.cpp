// The proof that a fighter left to a jump pad's throws goes on bouncing: one bounce watched, and the map
// around every bounce that can follow it looked at.
#include "ai/pad_bounce.h"

#include "ai/world_sandbox.h"
#include "entities/jump_pad.h"
#include "map/tilemap.h"
#include "players/player.h"

#include <algorithm>
#include <cmath>

namespace {

// Where the player update looks at the map: the centre's column for items and attributes, and for
// walls the columns 5 pixels either side of it, from 10 pixels above the centre (moved by the rise) to 10
// below (moved by the fall).
constexpr int probeSide = 5;
constexpr int probeHeight = 10;
// Room for the rounding that makes one bounce's heights differ from another's in their last bits.
constexpr double margin = 1;

int probeColumn(double x) {
    return truncated(x) / cellSize;
}

// The map row holding screen height `y` (at or below the status strip).
int mapRowOf(double y) {
    return (truncated(y) - statusHeight) / cellSize;
}

} // namespace

PadThrow padThrowOf(int pad, const Player& fighter) {
    return {pad,
            fighter.x,
            fighter.y,
            fighter.vx,
            fighter.vy,
            fighter.pushVx,
            fighter.fallDistance,
            fighter.gear,
            fighter.gearCharge,
            fighter.health};
}

bool bouncesForEver(const WorldSandbox& sandbox, const WatchedBounce& watched, const PadThrow& since,
                    const PadThrow& now, int32_t longestFall) {
    // The same throw but for the height, of an unhurt fighter that nothing pushes.
    const PadThrow& earlier = watched.thrown;
    const std::vector<BounceStep>& bounce = watched.steps;
    if (earlier.pad != now.pad || now.vy != earlier.vy || now.fallDistance != earlier.fallDistance ||
        now.gear != earlier.gear || now.gearCharge != earlier.gearCharge || earlier.health != fullHealth ||
        now.health != fullHealth || since.pushVx != 0 || bounce.size() < 2)
        return false;
    const Entity& pad = sandbox.pad(now.pad);
    const int rest = pad.age; // the rest the throw has just begun

    // Each bounce's speeds are the same as this one's while nothing but gravity acts on it: its descent
    // has reached the fastest fall it keeps (the last two updates fell as fast as any), less than a reach,
    // so a fall comes into reach no deeper than one update's fall, and the feet stay inside the pad's row.
    double fastest = 0;
    for (const BounceStep& step : bounce)
        fastest = std::max(fastest, step.vy);
    const size_t steps = bounce.size();
    if (fastest <= 0 || fastest >= jumpPadReach - margin || bounce[steps - 1].vy != fastest ||
        bounce[steps - 2].vy != fastest)
        return false;
    // Within reach below this height; every throw from now on comes at most one fall below it, and the
    // two bounces began so too.
    const double reachTop = pad.y - jumpPadReach;
    if (earlier.y > reachTop + fastest || now.y > reachTop + fastest)
        return false;

    // Out of reach, from any such start, for the whole rest (so back from above once the pad is ready);
    // how high it rises, and its head is probed (each update probes it from where the one before left the
    // centre, moved by the speed it left); how far it falls.
    double rise = 0;
    double headRise = now.vy;
    int32_t fall = 0;
    for (size_t t = 0; t < steps; ++t) {
        const double moved = bounce[t].y - earlier.y;
        rise = std::min(rise, moved);
        headRise = std::min(headRise, moved + std::min(bounce[t].vy, 0.0));
        fall = std::max(fall, bounce[t].fallDistance);
        if (static_cast<int>(t) < rest && moved > -fastest - margin)
            return false;
    }
    // A bounce from a higher start falls for at most two updates more than this one.
    const bool fallCounts = (now.gear == gearParachute && now.gearCharge == parachuteFolded) ||
                            longestFall <= parachuteOpensAfter;
    if (fallCounts && fall + 2 * (truncated(fastest) + 1) > parachuteOpensAfter)
        return false;
    const double highest = reachTop + rise - margin; // the least height any bounce takes the centre to
    const double lowest = reachTop + fastest + margin;

    // Its own speed moves it less than three times itself from `since` (it shrinks by 0.7 an update):
    // across that strip every column the update reads, and the pad's reach, stay the same.
    const double drift = 3 * std::fabs(since.vx) + 1e-6;
    const double left = since.x - drift;
    const double right = since.x + drift;
    if (truncated(left - probeSide) < 0 || probeColumn(left - probeSide) != probeColumn(right - probeSide) ||
        probeColumn(left + probeSide) != probeColumn(right + probeSide) ||
        truncated(left / cellSize) != truncated(right / cellSize) || pixelGap(pad.x, left) >= jumpPadReach ||
        pixelGap(pad.x, right) >= jumpPadReach)
        return false;
    // No other pad within reach of any of those places.
    for (int n = 0; n < sandbox.padCount(); ++n) {
        const Entity& other = sandbox.pad(n);
        if (n != now.pad && std::fabs(other.x - since.x) < jumpPadReach + drift + margin &&
            other.y > highest - jumpPadReach - margin && other.y < lowest + jumpPadReach + margin)
            return false;
    }
    // Open from the highest place a head is probed down to the pad's row, where the lowest feet are.
    const double probedTop = reachTop + headRise - probeHeight - margin;
    if (truncated(probedTop) < statusHeight)
        return false;
    const int passableX[] = {truncated(left - probeSide), truncated(left + probeSide)};
    for (int row = mapRowOf(probedTop); row <= mapRowOf(pad.y); ++row)
        for (int x : passableX)
            if (!isPassable(x, row * cellSize + statusHeight))
                return false;
    // Nothing in the centre's column there that holds the fighter (a ladder), is picked up, or harms.
    const int column = truncated(left / cellSize);
    for (int row = truncated(highest / cellSize - 1); row <= truncated(lowest / cellSize - 1); ++row) {
        const int attribute = attributeAt(column, row);
        if (itemAt(column, row) != 0 || attribute == attrHazard || attribute == attrDeadly)
            return false;
    }
    return true;
}
