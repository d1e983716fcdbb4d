// Playing one move on the sandbox's fighter: the match's order of updates, entities first.
#include "ai/move_trace.h"

#include "ai/world_sandbox.h"
#include "entities/entity.h"
#include "players/movement.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this the fighter's own speed, shrinking by 0.7 a frame, carries it less than a pixel further:
// less than three frames of it at the present speed.
constexpr double restSpeed = 0.02;
constexpr double gliding = 3;
constexpr int standingCheckFrames = 3;

int16_t cellOf(const Player& fighter) {
    const int column = playerColumn(fighter);
    const int row = playerRow(fighter);
    if (fighter.x < 0 || column >= mapColumns || fighter.y < statusHeight || row >= mapRows)
        return moveNoRest;
    return static_cast<int16_t>(row * mapColumns + column);
}

bool harmed(const Player& fighter) {
    return fighter.respawnTimer > 0 || fighter.health < fullHealth;
}

} // namespace

void placeFighter(WorldSandbox& sandbox, int cell, MoveGear gear, int facing, double offset) {
    sandbox.resetEntities();
    Player& fighter = sandbox.fighter();
    fighter.health = fullHealth;
    fighter.respawnTimer = 0;
    fighter.fireCooldown = 0;
    fighter.fireAnimTimer = 0;
    fighter.weapon = weaponNone;
    fighter.facing = facing;
    fighter.runFrame = 0;
    fighter.fallDistance = 0;
    fighter.pose = posePlain;
    fighter.explosiveBody = 0;
    fighter.gear = gear == MoveGear::parachute ? gearParachute
                   : gear == MoveGear::jetpack ? gearJetpack
                                               : gearNone;
    fighter.gearCharge = gear == MoveGear::parachute ? parachuteFolded : gear == MoveGear::jetpack ? 500 : 0;
    fighter.x = cell % mapColumns * cellSize + cellSize / 2 + offset;
    fighter.y = cell / mapColumns * cellSize + statusHeight + cellSize / 2;
    fighter.vx = 0;
    fighter.vy = 0;
    fighter.pushVx = 0;
}

MoveTrace traceMove(WorldSandbox& sandbox, const Move& move, double offset, std::vector<int16_t>* cells) {
    placeFighter(sandbox, move.from, move.gear, move.direction < 0 ? 1 : 0, offset);
    Player& fighter = sandbox.fighter();
    const int inputEnd = std::max<int>(move.holdFrames, move.jumpFrom + move.jumpFrames);
    int32_t longestFall = 0;
    int stillFrames = 0; // updates in a row that left the fighter's height and vertical speed at 0
    for (int frame = 0; frame < maxMoveFrames; ++frame) {
        const double beforeX = fighter.x;
        const double beforeY = fighter.y;
        const PlayerCommand command = moveCommand(move, frame);
        updateAll();
        updatePlayer(fighter, command.left, command.right, command.jump, command.fire);
        const auto played = static_cast<int16_t>(frame + 1);
        longestFall = std::max(longestFall, fighter.fallDistance);
        if (harmed(fighter))
            return {moveDied, played, beforeX, beforeY, longestFall};
        const int16_t cell = cellOf(fighter);
        if (cells && cell >= 0)
            cells->push_back(cell);
        stillFrames = fighter.vy == 0 && fighter.y == beforeY ? stillFrames + 1 : 0;
        // A head against a ceiling is still for one update too, before gravity takes it down again.
        if (played >= inputEnd && stillFrames >= 2 && std::fabs(fighter.vx) < restSpeed &&
            fighter.pushVx == 0 &&
            truncated((fighter.x + gliding * fighter.vx) / cellSize) == playerColumn(fighter))
            return {cell, played, fighter.x, fighter.y, longestFall};
    }
    return {moveNoRest, maxMoveFrames, fighter.x, fighter.y, longestFall};
}

bool isStandingCell(WorldSandbox& sandbox, int cell) {
    if (tileMap.wall[cell] != 0)
        return false;
    placeFighter(sandbox, cell, MoveGear::none, 0, 0);
    Player& fighter = sandbox.fighter();
    const double x = fighter.x;
    const double y = fighter.y;
    for (int frame = 0; frame < standingCheckFrames; ++frame) {
        updateAll();
        updatePlayer(fighter, false, false, false, false);
    }
    return !harmed(fighter) && fighter.x == x && fighter.y == y && fighter.vy == 0;
}
