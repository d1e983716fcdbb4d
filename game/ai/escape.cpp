// Trying press patterns on a copy of the fighter in a sandbox, with the game's own updates.
#include "ai/escape.h"

#include "ai/move_runner.h"
#include "ai/sandbox_fighter.h"
#include "ai/world_sandbox.h"
#include "entities/entity.h"
#include "map/tilemap.h"
#include "players/movement.h"
#include "players/player.h"

#include <algorithm>
#include <cmath>

namespace {

// The patterns tried: a way held for so many updates, each with and without a jump pressed this long,
// and a jump that steers only from its fifth update on (up first, then over a ledge).
constexpr int holds[] = {4, 8, 16, 32, 64};
constexpr int jumpPress = 8;
constexpr int lateHoldFrom = 4;
constexpr int lateHoldEnd = 40;
// Longer than the highest throw of a jump pad takes to come down.
constexpr int traceLimit = 300;
// The rest a move of the move map ends in: still for two updates, and no glide left to carry it on.
constexpr double restSpeed = 0.02;
constexpr int stillUpdates = 2;
// Updates it is counted as staying where it comes to rest, which must stay safe that long.
constexpr int restStay = 60;

// Puts the sandbox's fighter exactly where `self` is, going as it goes, carrying what it carries.
void copyFighter(WorldSandbox& sandbox, const Player& self) {
    sandbox.resetEntities();
    Player& fighter = sandbox.fighter();
    placeSandboxFighter(fighter, self.x, self.y, self.vx, self.vy, self.gear, self.gearCharge);
    // Going on as `self` goes: the same facing, stride, fall, pose and push.
    fighter.facing = self.facing;
    fighter.runFrame = self.runFrame;
    fighter.fallDistance = self.fallDistance;
    fighter.pose = self.pose;
    fighter.pushVx = self.pushVx;
}

// Where `presses` leave the fighter at rest; -1 when it is harmed, never rests or rests nowhere good.
Escape tryPresses(WorldSandbox& sandbox, const Player& self, const Move& presses, const MoveMap& map,
                  const HarmTimes& times) {
    copyFighter(sandbox, self);
    Player& fighter = sandbox.fighter();
    const int inputEnd = std::max<int>(presses.holdFrames, presses.jumpFrom + presses.jumpFrames);
    int still = 0;
    for (int update = 0; update < traceLimit; ++update) {
        const double beforeY = fighter.y;
        const PlayerCommand command = moveCommand(presses, update);
        updateAll();
        updatePlayer(fighter, command.left, command.right, command.jump, false);
        if (fighter.respawnTimer > 0 || fighter.health < fullHealth)
            return {};
        const int cell = fighterCell(fighter);
        if (cell < 0 || times.deadlyDuring(cell, update, update))
            return {};
        still = fighter.vy == 0 && fighter.y == beforeY ? still + 1 : 0;
        if (update + 1 >= inputEnd && still >= stillUpdates && std::fabs(fighter.vx) < restSpeed &&
            fighter.pushVx == 0) {
            if (!map.standing[cell] || tileMap.attribute[cell] == attrHazard ||
                times.deadlyDuring(cell, update, update + restStay))
                return {};
            return {presses, cell, update + 1};
        }
    }
    return {};
}

Move pressPattern(int direction, int hold, int jump, int holdFrom = 0) {
    Move presses{};
    presses.direction = static_cast<int8_t>(direction);
    presses.holdFrom = static_cast<int16_t>(holdFrom);
    presses.holdFrames = static_cast<int16_t>(direction != 0 ? hold : 0);
    presses.jumpFrom = 0;
    presses.jumpFrames = static_cast<int16_t>(jump);
    return presses;
}

// Whether a jump press may take the fighter up: it is not falling or rising, or it flies a jetpack.
bool canTakeOff(const Player& self) {
    return self.gear == gearJetpack || self.vy == 0;
}

} // namespace

std::vector<Escape> findEscapes(const Player& self, const MoveMap& map, const HarmTimes& times, bool all) {
    // The sandbox's level has no crushers; their shafts stand where they stand now.
    std::vector<int> shafts;
    for (int cell = 0; cell < mapCells; ++cell)
        if (tileMap.item[cell] == itemCrusherShaft)
            shafts.push_back(cell);
    WorldSandbox sandbox;
    for (int cell : shafts)
        tileMap.item[cell] = itemCrusherShaft;
    std::vector<Escape> found;
    auto consider = [&](const Move& presses) {
        const Escape tried = tryPresses(sandbox, self, presses, map, times);
        if (tried.to >= 0)
            found.push_back(tried);
    };
    consider(pressPattern(0, 0, 0));
    if (!found.empty() && !all)
        return found;
    for (int jump : {0, jumpPress}) {
        if (jump != 0 && !canTakeOff(self))
            continue;
        if (jump != 0)
            consider(pressPattern(0, 0, jump));
        for (int direction : {-1, 1}) {
            for (int hold : holds)
                consider(pressPattern(direction, hold, jump));
            // Up first, then steering: over a ledge.
            if (jump != 0)
                consider(pressPattern(direction, lateHoldEnd, jump, lateHoldFrom));
        }
    }
    return found;
}
