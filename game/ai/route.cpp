// Cheapest routes by Dijkstra's search over the move map's cells.
#include "ai/route.h"

#include "map/tilemap.h"

#include <functional>
#include <queue>
#include <utility>

namespace {

constexpr int32_t deadlyCost = 2000;
constexpr int32_t hazardCost = 60;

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

} // namespace

Routes planRoutes(const MoveMap& map, int from, MoveGear gear, const std::vector<Harm>& harm, int horizon) {
    Routes routes{std::vector<int32_t>(mapCells, -1), std::vector<int32_t>(mapCells, -1)};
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
            const int32_t reached = cost + move.frames + harmCost(harm[move.to]);
            if (frames[cell] + move.frames > horizon)
                continue;
            if (routes.cost[move.to] >= 0 && routes.cost[move.to] <= reached)
                continue;
            routes.cost[move.to] = reached;
            frames[move.to] = frames[cell] + move.frames;
            routes.firstMove[move.to] = cell == from ? m : routes.firstMove[cell];
            open.push({reached, move.to});
        }
    }
    return routes;
}
