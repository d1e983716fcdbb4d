// Playing one move on the sandbox's fighter with the game's own updates, and where it ends.
#pragma once

#include "ai/move_map.h"

#include <cstdint>
#include <vector>

class WorldSandbox;

// How a played move ended.
struct MoveTrace {
    int16_t to;     // cell where the fighter came to rest; moveDied, or moveNoRest when it never settled
    int16_t frames; // updates played until then
    double endX;    // where the fighter was then; for a death, where it was before the fatal update
    double endY;
    int32_t longestFall; // the most fallDistance reached on the way
};

constexpr int16_t moveDied = -1;
constexpr int16_t moveNoRest = -2;

// The longest a move may take before it counts as never settling.
constexpr int maxMoveFrames = 400;

// Puts the sandbox's fighter at rest on the centre of `cell`, moved `offset` pixels to the side, with
// `gear` as picked up and facing `facing` (0 right, 1 left). Its jump pads are ready again.
void placeFighter(WorldSandbox& sandbox, int cell, MoveGear gear, int facing, double offset);

// Plays `move` (its from, gear and inputs) from `offset` pixels beside the centre of its cell. Harm on
// the way (a hazard cell, a deadly fall, a deadly cell, leaving the screen) ends it as a death. With
// `cells`, every cell the fighter's centre is in after an update is added there, in order.
MoveTrace traceMove(WorldSandbox& sandbox, const Move& move, double offset, std::vector<int16_t>* cells);

// Whether a fighter at rest on the centre of `cell` stays there unharmed.
bool isStandingCell(WorldSandbox& sandbox, int cell);
