// The level check: spawn landings, a walk over the move map from them, and the cells the moves pass.
#include "ai/level_check.h"

#include "ai/move_trace.h"
#include "ai/world_sandbox.h"
#include "map/tilemap.h"

#include <deque>
#include <utility>

namespace {

// A source counts even while its item layer is empty, because the item grows there later; an item
// lying in the cell counts by its own code.
bool holdsItem(const TileMap& layers, int cell) {
    const int item = layers.item[cell];
    const int attribute = layers.attribute[cell];
    return (item >= itemBlow && item <= itemHealth) ||
           (attribute >= attrFirstSource && attribute <= attrLastSource);
}

// A move's inputs with none pressed: where a fighter put on the centre of `cell` comes to rest.
MoveTrace landingFrom(WorldSandbox& sandbox, int cell) {
    Move still{};
    still.from = static_cast<int16_t>(cell);
    still.gear = MoveGear::none;
    return traceMove(sandbox, still, 0);
}

// The moves of a cell lie from firstMove[cell] up to, not including, firstMove[cell + 1]: with 40
// and 43 there, they are moves 40, 41 and 42. A kept move never ends on its start cell, so one hit
// with an end of 0 or more means another standing cell.
bool leavesAlive(const MoveMap& map, int cell) {
    for (int32_t i = map.firstMove[cell]; i < map.firstMove[cell + 1]; ++i)
        if (map.moves[i].gear == MoveGear::none && map.moves[i].to >= 0)
            return true;
    return false;
}

// The standing cells a fighter at rest on `start` gets to on foot, `start` among them.
std::vector<bool> reachOnFoot(const MoveMap& map, int start) {
    std::vector<bool> reached(mapCells, false);
    std::deque<int> next{start};
    // Cells are marked when queued, not when taken out, so each enters the queue at most once and
    // the walk ends although moves lead in circles.
    reached[start] = true;
    while (!next.empty()) {
        const int from = next.front();
        next.pop_front();
        for (int32_t i = map.firstMove[from]; i < map.firstMove[from + 1]; ++i) {
            const Move& move = map.moves[i];
            // The test for a negative end has to come before the lookup, since a deadly move has
            // no cell to index with.
            if (move.gear == MoveGear::none && move.to >= 0 && !reached[move.to]) {
                reached[move.to] = true;
                next.push_back(move.to);
            }
        }
    }
    return reached;
}

// Spawn points a fighter can never leave for another one, or never come back to from another one.
void checkSpawnsMeet(const MoveMap& map, const std::vector<std::pair<int, int>>& landings,
                     std::vector<LevelFinding>& problems) {
    // reach[i] belongs to landings[i], whose first is the spawn cell named in a finding and whose
    // second is the cell the walk starts from.
    std::vector<std::vector<bool>> reach;
    for (const auto& spawn : landings)
        reach.push_back(reachOnFoot(map, spawn.second));
    for (size_t a = 0; a < landings.size(); ++a) {
        bool leaves = false;
        bool reached = false;
        for (size_t b = 0; b < landings.size(); ++b) {
            if (a == b)
                continue;
            // With two spawn points and moves only from A to B, A leaves but is not reached, and B
            // is reached but does not leave, so each gets one finding. Two that land on the same
            // cell satisfy both tests, as a walk's start counts as reached.
            leaves = leaves || reach[a][landings[b].second];
            reached = reached || reach[b][landings[a].second];
        }
        if (!leaves)
            problems.push_back(
                {landings[a].first, true, "no other spawn point can be reached from this one"});
        if (!reached)
            problems.push_back({landings[a].first, true, "no other spawn point leads to this one"});
    }
}

} // namespace

LevelReach levelReach(const MoveMap& map, const TileMap& layers, const SandboxLevel& level) {
    std::vector<LevelFinding> problems;
    std::vector<bool> reached(mapCells, false); // standing cells a fighter gets to
    std::vector<bool> passed(mapCells, false);  // cells a fighter is in on the way
    std::deque<int> next;
    std::vector<std::pair<int, int>> landings; // spawn points that can be left alive, and where they land
    {
        // Only the landings are played in the sandbox; the walk after them reads the finished map.
        WorldSandbox sandbox(level);
        for (int cell = 0; cell < mapCells; ++cell) {
            if (layers.attribute[cell] != attrSpawnPoint)
                continue;
            const MoveTrace landing = landingFrom(sandbox, cell);
            // Death is a negative end too, so it is tested before the general case below, which
            // also keeps negative ends from indexing the map.
            if (landing.to == moveDied)
                problems.push_back({cell, true, "a fighter dies on this spawn point"});
            else if (landing.to < 0 || !map.standing[landing.to])
                problems.push_back({cell, true, "a fighter never comes to rest from this spawn point"});
            else if (map.firstMove[landing.to] == map.firstMove[landing.to + 1])
                problems.push_back({cell, true, "a fighter can never leave this spawn point"});
            else if (!leavesAlive(map, landing.to))
                problems.push_back({cell, true, "this spawn point can only be left to die"});
            else {
                // Only spawn points that passed every test above start the walk and are compared
                // with each other, so a failed one gets a single finding.
                landings.emplace_back(cell, landing.to);
                if (!reached[landing.to]) {
                    reached[landing.to] = true;
                    next.push_back(landing.to);
                }
            }
            // A fighter appears here whatever follows, so an item on the spawn cell counts as
            // reached even if the spawn point is reported.
            passed[cell] = true;
        }
        while (!next.empty()) {
            const int from = next.front();
            next.pop_front();
            passed[from] = true;
            for (int32_t i = map.firstMove[from]; i < map.firstMove[from + 1]; ++i) {
                const Move& move = map.moves[i];
                // Skipping deadly moves also leaves out the cells they cross: an item touched only
                // on the way to death stays unreached.
                if (move.gear != MoveGear::none || move.to < 0)
                    continue;
                for (int32_t p = map.firstPassage[i]; p < map.firstPassage[i + 1]; ++p)
                    passed[map.passages[p].cell] = true;
                if (!reached[move.to]) {
                    reached[move.to] = true;
                    next.push_back(move.to);
                }
            }
        }
    }
    // With a single landing there is no other to compare, and both of its flags would stay false
    // and be reported.
    if (landings.size() > 1)
        checkSpawnsMeet(map, landings, problems);
    for (int cell = 0; cell < mapCells; ++cell)
        if (holdsItem(layers, cell) && !passed[cell])
            problems.push_back({cell, true, "no fighter can reach this item"});
    // Every cell the walk queued is marked in passed when taken out, so passed covers the standing
    // cells as well and is what the result calls reached.
    return {problems, passed};
}

std::vector<std::string> levelReachProblems(const MoveMap& map) {
    std::vector<std::string> problems;
    // The loop keeps the whole temporary result alive while it runs over its problems. Each of
    // these findings names a real cell, never -1, so column and row can be worked out from it.
    for (const LevelFinding& problem : levelReach(map, tileMap, levelOfWorld()).problems)
        problems.push_back(std::to_string(problem.cell % mapColumns) + "," +
                           std::to_string(problem.cell / mapColumns) + ": " + problem.text);
    return problems;
}
