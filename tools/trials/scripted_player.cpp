// The scripted player: each time it stands on a cell with no move under way it picks a goal by its
// rules, takes the first move of the cheapest route there, and fires whenever its rule for the weapon in
// hand says the shot hits.
#include "scripted_player.h"

#include "ai/chance.h"
#include "ai/move_map.h"
#include "ai/move_runner.h"
#include "ai/route.h"
#include "ai/sight.h"
#include "ai/threats.h"
#include "ai/weapon_use.h"
#include "map/tilemap.h"
#include "players/player.h"
#include "trial_fighters.h"

#include <cmath>
#include <memory>

namespace {

constexpr int lateFrames = 12; // 200 ms at 60 frames a second
constexpr int clubReach = 22;
constexpr int rowSlack = 8;
constexpr int lowHealth = 50;
constexpr int unstuckAfter = 90; // frames off any standing cell before it jumps about

struct Script {
    const MoveMap* map = nullptr;
    MoveRunner runner;
    Sight sight;
    Chance chance{1};
    int offStanding = 0;
    int shake = 0;
    int shakeWay = 1;
};

double centreX(int cell) {
    return cell % mapColumns * cellSize + cellSize / 2;
}

double centreY(int cell) {
    return cell / mapColumns * cellSize + statusHeight + cellSize / 2;
}

// The reachable cell holding one of `items` with the cheapest route; -1 when none is reached.
int nearestItem(const Routes& routes, std::initializer_list<int> items) {
    int best = -1;
    for (int cell = 0; cell < mapCells; ++cell) {
        if (routes.cost[cell] < 0)
            continue;
        bool wanted = false;
        for (int item : items)
            wanted = wanted || tileMap.item[cell] == item;
        if (wanted && (best < 0 || routes.cost[cell] < routes.cost[best]))
            best = cell;
    }
    return best;
}

// The cheapest reachable cell on the other fighter's row, an open row away from it; -1 when none.
int cellOnRow(const Routes& routes, const SeenFighter& seen, bool club) {
    int best = -1;
    int bestScore = 0;
    for (int cell = 0; cell < mapCells; ++cell) {
        if (routes.cost[cell] < 0 || std::fabs(centreY(cell) - seen.y) > rowSlack)
            continue;
        const double gap = std::fabs(centreX(cell) - seen.x);
        if (!clearRow(centreX(cell), seen.x, centreY(cell)))
            continue;
        // With the club it wants to be next to it; with a gun a little away is as good.
        const int score = routes.cost[cell] + static_cast<int>(club ? gap : std::fabs(gap - 3 * cellSize));
        if (best < 0 || score < bestScore) {
            best = cell;
            bestScore = score;
        }
    }
    return best;
}

int goalCell(const Player& self, const Routes& routes, const SeenFighter& seen, int from) {
    if (self.health < lowHealth)
        if (const int health = nearestItem(routes, {itemHealth}); health >= 0)
            return health;
    if (self.weapon != weaponGun)
        if (const int gun = nearestItem(routes, {itemGun}); gun >= 0)
            return gun;
    if (self.weapon == weaponNone)
        if (const int other = nearestItem(routes, {itemBlow, itemGrenades}); other >= 0)
            return other;
    if (!seen.inPlay)
        return from;
    const int row = cellOnRow(routes, seen, self.weapon == weaponBlow);
    return row >= 0 ? row : from;
}

bool facing(const Player& self, const SeenFighter& seen) {
    return (seen.x >= self.x) == (self.facing == 0);
}

bool onRow(const Player& self, const SeenFighter& seen) {
    return seen.inPlay && std::fabs(seen.y - self.y) < rowSlack;
}

// Whether its rule for the weapon in hand says to fire now.
bool wantsFire(const Player& self, const SeenFighter& seen) {
    if (!seen.inPlay || self.fireCooldown != 0 || !facing(self, seen))
        return false;
    switch (self.weapon) {
    case weaponGun:
        return onRow(self, seen) && clearRow(self.x, seen.x, self.y);
    case weaponBlow:
        return onRow(self, seen) && std::fabs(seen.x - self.x) <= clubReach;
    default:
        return fireHits(self, seen);
    }
}

PlayerCommand scriptStep(Script& script, const Player& self, const SeenFighter& seen, int index) {
    if (script.shake > 0) {
        --script.shake;
        PlayerCommand command;
        command.jump = script.shake > 20;
        command.left = script.shakeWay < 0;
        command.right = script.shakeWay > 0;
        return command;
    }
    if (script.runner.busy())
        return script.runner.step(self);
    const int from = fighterCell(self);
    if (from < 0 || !script.map->standing[from]) {
        if (++script.offStanding > unstuckAfter) {
            script.offStanding = 0;
            script.shake = 30;
            script.shakeWay = script.chance.below(2) == 0 ? -1 : 1;
        }
        return {};
    }
    script.offStanding = 0;
    const Routes routes =
        planRoutes(*script.map, from, MoveGear::none, readThreats(index, lateFrames), 100000);
    const int goal = goalCell(self, routes, seen, from);
    if (goal != from) {
        script.runner.begin(script.map->moves[routes.firstMove[goal]]);
        return script.runner.step(self);
    }
    // On its spot: it turns toward the other fighter along the row, or steps in with the club.
    PlayerCommand command;
    if (onRow(self, seen) &&
        (!facing(self, seen) || (self.weapon == weaponBlow && std::fabs(seen.x - self.x) > clubReach))) {
        command.right = seen.x > self.x;
        command.left = seen.x < self.x;
    }
    return command;
}

} // namespace

MatchHooks scriptedPlayer(int player, const std::string& levelPath, uint32_t seed) {
    auto script = std::make_shared<Script>();
    script->chance = Chance(seed * 747796405u + 1);
    script->sight.start(lateFrames);
    MatchHooks hooks;
    hooks.started = [script, levelPath] { script->map = &keptMoveMap(levelPath); };
    hooks.commands[player] = [script](int index) {
        Script& s = *script;
        const Player& self = *players[index];
        const SeenFighter seen = s.sight.look(*players[1 - index]);
        if (self.respawnTimer > 0) {
            s.runner.stop();
            s.shake = 0;
            return PlayerCommand{};
        }
        PlayerCommand command = scriptStep(s, self, seen, index);
        command.fire = wantsFire(self, seen);
        return command;
    };
    return hooks;
}
