// Settling on a cell's centre and playing a move's presses.
#include "ai/move_runner.h"

#include "map/tilemap.h"
#include "players/player.h"

#include <cmath>

namespace {

// Friction leaves this share of the speed each frame; a fighter running at speed v glides on this
// many times v before it stops.
constexpr double glide = 0.7 / (1 - 0.7);
// One frame's press along the facing adds this speed before friction.
constexpr double pressSpeed = 0.8;
// A settle that takes longer than this has met something it cannot get past.
constexpr int settleLimit = 60;

double centreOf(int cell) {
    return cell % mapColumns * cellSize + cellSize / 2;
}

} // namespace

int fighterCell(const Player& self) {
    const int column = playerColumn(self);
    const int row = playerRow(self);
    if (column < 0 || column >= mapColumns || row < 0 || row >= mapRows)
        return -1;
    return row * mapColumns + column;
}

bool atRestOnCentre(const Player& self, int offset) {
    const int cell = fighterCell(self);
    return cell >= 0 && std::fabs(self.x - centreOf(cell) - offset) <= 1 && std::fabs(self.vx) < 0.1 &&
           self.pushVx == 0 && self.vy == 0;
}

void MoveRunner::begin(const Move& taken, int settleOffset) {
    move = taken;
    offset = settleOffset;
    phase = Phase::settle;
    frame = 0;
    settleFrames = 0;
    running = true;
}

PlayerCommand MoveRunner::step(const Player& self) {
    PlayerCommand command;
    if (!running)
        return command;
    if (phase == Phase::settle) {
        if (fighterCell(self) != move.from || ++settleFrames > settleLimit) {
            running = false;
            return command;
        }
        const double centre = centreOf(move.from) + offset;
        if (self.vy != 0 || self.pushVx != 0)
            return command; // wait until it stands
        // Where it would come to rest with no press, and with one more press the way it faces.
        const double rest = self.x + self.vx * glide;
        const double pressed = rest + (self.facing == 0 ? 1 : -1) * pressSpeed * glide;
        if (std::fabs(rest - centre) > 1) {
            const bool wantRight = centre > rest;
            const bool facesRight = self.facing == 0;
            // A press against the facing only turns; a press along it only helps when it brings the
            // rest nearer.
            if (wantRight != facesRight || std::fabs(pressed - centre) < std::fabs(rest - centre)) {
                command.right = wantRight;
                command.left = !wantRight;
            }
            return command;
        }
        if (!atRestOnCentre(self, offset))
            return command;
        const bool wantsTurn =
            (move.direction > 0 && self.facing != 0) || (move.direction < 0 && self.facing != 1);
        if (wantsTurn) {
            // Facing the wrong way, the press only turns the fighter.
            command.right = move.direction > 0;
            command.left = move.direction < 0;
            return command;
        }
        phase = Phase::play;
    }
    if (frame >= move.frames) {
        running = false;
        return command;
    }
    command = moveCommand(move, frame++);
    running = frame < move.frames;
    return command;
}
