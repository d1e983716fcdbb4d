// Cheapest routes by Dijkstra's search over the move map's cells.
#include "ai/route.h"

#include "map/tilemap.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

namespace {

constexpr int32_t deadlyCost = 2000;
constexpr int32_t hazardCost = 60;
// Passing a marked cell on the way (another weapon's item, which swaps the one in hand) costs this much:
// a detour of a few seconds is worth keeping the weapon.
constexpr int32_t markCost = 300;
// A route's moves each wait a few updates to settle on a cell's centre first: its timing grows looser
// by an update for every this many of route before it, up to a bound (it looks again as it goes).
constexpr int timingSlackShare = 16;
constexpr int timingSlackMost = 20;
// Updates a fighter is counted as staying on a move's end cell after it arrives.
constexpr int stayUpdates = 30;
// How long a route may stand on a cell to let a crusher or a blast go by, tried in turn.
constexpr int waits[] = {20, 40, 60, 90, 120, 160, 200};
// A standing cell from which the moves lead to fewer cells than this (itself included) is a trap.
constexpr int trapReach = 12;

int32_t harmCost(Harm harm) {
    switch (harm) {
    case Harm::deadly:
        return deadlyCost;
    case Harm::hazard:
        return hazardCost;
    default:
        return 0;
    }
}

// Whether the cell has moves made with `gear`.
bool hasMovesWith(const MoveMap& map, int cell, MoveGear gear) {
    for (int32_t m = map.firstMove[cell]; m < map.firstMove[cell + 1]; ++m)
        if (map.moves[m].gear == gear)
            return true;
    return false;
}

// The fewest updates to stand on `cell` before starting `move`, `start` updates from now, so that the
// move passes no harm (0 when it passes none at once); -1 when no wait tried makes it safe.
int safeWait(const MoveMap& map, int32_t move, const HarmTimes& times, int cell, int start) {
    if (!passesHarm(map, move, times, start))
        return 0;
    for (int wait : waits)
        if (!times.deadlyDuring(cell, start, start + wait) && !passesHarm(map, move, times, start + wait))
            return wait;
    return -1;
}

} // namespace

bool passesHarm(const MoveMap& map, int32_t move, const HarmTimes& times, int start, int fromFrame) {
    const int32_t first = map.firstPassage[move];
    const int32_t end = map.firstPassage[move + 1];
    const int slack = std::min(start / timingSlackShare, timingSlackMost);
    for (int32_t p = first; p < end; ++p) {
        const int leaves = p + 1 < end ? map.passages[p + 1].frame : map.moves[move].frames + stayUpdates;
        if (leaves < fromFrame)
            continue;
        const int enters = std::max<int>(map.passages[p].frame, fromFrame);
        if (times.deadlyDuring(map.passages[p].cell, start + enters - fromFrame - slack,
                               start + leaves - fromFrame + slack))
            return true;
    }
    return false;
}

std::vector<bool> trapCells(const MoveMap& map) {
    std::vector<bool> traps(mapCells, false);
    if (map.firstMove.size() != static_cast<size_t>(mapCells) + 1)
        return traps;
    std::vector<int> seenBy(mapCells, -1); // the start whose search last reached the cell
    std::vector<int> open;
    for (int start = 0; start < mapCells; ++start) {
        if (!map.standing[start])
            continue;
        int reached = 1;
        seenBy[start] = start;
        open.assign(1, start);
        while (!open.empty() && reached < trapReach) {
            const int cell = open.back();
            open.pop_back();
            for (int32_t m = map.firstMove[cell]; m < map.firstMove[cell + 1] && reached < trapReach; ++m) {
                const Move& move = map.moves[m];
                if (move.gear != MoveGear::none || move.to < 0 || seenBy[move.to] == start)
                    continue;
                seenBy[move.to] = start;
                ++reached;
                open.push_back(move.to);
            }
        }
        traps[start] = reached < trapReach;
    }
    return traps;
}

namespace {

// The marks of the cells a move passes, its start cell among them, on its way to its end cell (whose
// own mark counts once a route goes on from there).
uint8_t marksPassed(const MoveMap& map, int32_t move, const std::vector<uint8_t>& marks) {
    uint8_t passed = 0;
    for (int32_t p = map.firstPassage[move]; p < map.firstPassage[move + 1]; ++p) {
        const int cell = map.passages[p].cell;
        if (cell >= 0 && cell < mapCells && cell != map.moves[move].to)
            passed |= marks[cell];
    }
    return passed;
}

} // namespace

Routes planRoutes(const MoveMap& map, int from, MoveGear gear, const std::vector<Harm>& harm, int horizon,
                  const HarmTimes* times, const std::vector<bool>* traps, const std::vector<int32_t>* shunned,
                  const std::vector<uint8_t>* marks) {
    Routes routes{std::vector<int32_t>(mapCells, -1), std::vector<int32_t>(mapCells, -1),
                  std::vector<uint8_t>(mapCells, 0)};
    if (from < 0 || from >= mapCells || map.firstMove.size() != static_cast<size_t>(mapCells) + 1)
        return routes;
    using Entry = std::pair<int32_t, int>; // cost, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    std::vector<int32_t> frames(mapCells, 0); // the route's frames alone, which the horizon bounds
    routes.cost[from] = 0;
    open.push({0, from});
    while (!open.empty()) {
        const auto [cost, cell] = open.top();
        open.pop();
        if (cost != routes.cost[cell])
            continue;
        const MoveGear usable = hasMovesWith(map, cell, gear) ? gear : MoveGear::none;
        for (int32_t m = map.firstMove[cell]; m < map.firstMove[cell + 1]; ++m) {
            const Move& move = map.moves[m];
            if (move.gear != usable || move.to < 0 || move.to >= mapCells)
                continue;
            if (traps && (*traps)[move.to] && !(*traps)[from])
                continue;
            if (shunned && std::find(shunned->begin(), shunned->end(), m) != shunned->end())
                continue;
            const int wait = times ? safeWait(map, m, *times, cell, frames[cell]) : 0;
            const int32_t took = (wait < 0 ? 0 : wait) + move.frames;
            const uint8_t passed = marks ? marksPassed(map, m, *marks) : 0;
            const int32_t reached = cost + took + harmCost(harm[move.to]) + (wait < 0 ? deadlyCost : 0) +
                                    (passed != 0 ? markCost : 0);
            if (frames[cell] + took > horizon)
                continue;
            if (routes.cost[move.to] >= 0 && routes.cost[move.to] <= reached)
                continue;
            routes.cost[move.to] = reached;
            frames[move.to] = frames[cell] + took;
            routes.firstMove[move.to] = cell == from ? m : routes.firstMove[cell];
            routes.crosses[move.to] = routes.crosses[cell] | passed;
            open.push({reached, move.to});
        }
    }
    return routes;
}
