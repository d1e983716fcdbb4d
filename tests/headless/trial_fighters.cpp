// The still and returning fighters: the harness writes the still one's place; the returning one only
// presses, as a person would.
#include "trial_fighters.h"

#include "ai/move_map.h"
#include "ai/move_runner.h"
#include "ai/route.h"
#include "ai/threats.h"
#include "map/tilemap.h"
#include "players/player.h"

#include <map>
#include <memory>

namespace {

// A person notices a thrown or dropped weapon about this many frames after it appears.
constexpr int noticeFrames = 15;

// Cells are numbered row by row, and the map begins below the status strip, hence statusHeight in
// y only. Speeds are cleared so that the fighter does not carry its old motion away from the spot.
void placeAtCentre(Player& player, int cell) {
    player.x = cell % mapColumns * cellSize + cellSize / 2;
    player.y = cell / mapColumns * cellSize + statusHeight + cellSize / 2;
    player.vx = 0;
    player.vy = 0;
    player.pushVx = 0;
}

// What the returning fighter remembers between frames. The map belongs to keptMoveMap and is null
// until the match has started.
struct Returner {
    const MoveMap* map = nullptr;
    MoveRunner runner;
    int cell = -1;
};

} // namespace

// Loads the level into the global tileMap, replacing what was there, and gives an empty list if
// that fails. Spots come grouped as spawns, pads, then ladders.
std::vector<TrialSpot> levelSpots(const std::string& levelPath) {
    std::vector<TrialSpot> spots;
    if (!loadMap(levelPath.c_str()))
        return spots;
    for (int cell = 0; cell < mapCells; ++cell)
        if (tileMap.attribute[cell] == attrSpawnPoint)
            spots.push_back({cell, "spawn"});
    for (int cell = 0; cell < mapCells; ++cell)
        if (tileMap.item[cell] == itemJumpPadMarker)
            spots.push_back({cell, "pad"});
    for (int cell = 0; cell < mapCells; ++cell)
        if (tileMap.item[cell] == itemLadder)
            spots.push_back({cell, "ladder"});
    return spots;
}

MatchHooks stillAtSpot(int player, int cell) {
    MatchHooks hooks;
    hooks.started = [player, cell] { placeAtCentre(*players[player], cell); };
    // Shared, because copying a std::function copies its lambda: all copies must see the same last
    // timer.
    auto waited = std::make_shared<int>(0);
    hooks.afterFrame = [player, cell, waited] {
        Player& fighter = *players[player];
        // A death sets the wait afresh: that is the moment it is put back.
        if (fighter.respawnTimer > *waited)
            placeAtCentre(fighter, cell);
        *waited = fighter.respawnTimer;
    };
    hooks.commands[player] = [](int) { return PlayerCommand{}; };
    return hooks;
}

// The map is built from the level loaded at that moment; the path is only the key. Call it once
// that level is loaded, as the started hook does. References stay good as more levels are added,
// since std::map does not move its entries.
const MoveMap& keptMoveMap(const std::string& levelPath) {
    static std::map<std::string, MoveMap> maps;
    auto found = maps.find(levelPath);
    if (found == maps.end())
        found = maps.emplace(levelPath, buildMoveMap()).first;
    return found->second;
}

MatchHooks returnToCell(int player, int cell, const std::string& levelPath) {
    auto returner = std::make_shared<Returner>();
    returner->cell = cell;
    MatchHooks hooks;
    hooks.started = [returner, levelPath] { returner->map = &keptMoveMap(levelPath); };
    hooks.commands[player] = [returner](int index) {
        const Player& self = *players[index];
        Returner& r = *returner;
        // A burst fighter returns elsewhere, so the rest of its move no longer fits.
        if (self.respawnTimer > 0) {
            r.runner.stop();
            return PlayerCommand{};
        }
        // A move under way is finished before a new route is planned.
        if (r.runner.busy())
            return r.runner.step(self);
        const int from = fighterCell(self);
        if (from == r.cell)
            return PlayerCommand{};
        if (from < 0 || !r.map->standing[from]) {
            // Thrown about where no move starts (a pad's shaft), it steers toward its cell.
            PlayerCommand command;
            // Within half a cell of the centre neither key is pressed, which stops it swinging to
            // and fro: for a centre at 410 and 20-pixel cells, that is x 400 to 420.
            command.left = r.cell % mapColumns * cellSize + cellSize / 2 < self.x - cellSize / 2;
            command.right = r.cell % mapColumns * cellSize + cellSize / 2 > self.x + cellSize / 2;
            return command;
        }
        const Routes routes =
            planRoutes(*r.map, from, MoveGear::none, readThreats(index, noticeFrames), 100000);
        // A negative cost means no route, and firstMove is not read then; the fighter waits and
        // plans again next frame.
        if (routes.cost[r.cell] < 0)
            return PlayerCommand{};
        // Only the first move of the route is taken. The next plan starts from wherever it ends,
        // with the threats of that time.
        r.runner.begin(r.map->moves[routes.firstMove[r.cell]]);
        return r.runner.step(self);
    };
    return hooks;
}
