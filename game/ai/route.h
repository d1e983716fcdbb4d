// Routes over the move map: what every standing cell costs to reach from where a fighter stands, and
// the first move of the cheapest way there.
#pragma once

#include "ai/move_map.h"
#include "ai/threats.h"

#include <cstdint>
#include <vector>

struct Routes {
    std::vector<int32_t> cost;      // per cell, frames to reach it plus the harm on the way; unreached: -1
    std::vector<int32_t> firstMove; // per cell, the index in the move map of the route's first move
    std::vector<uint8_t> crosses;   // per cell, the marks (planRoutes' `marks`) of the cells the route passes
};

// The routes from standing cell `from` for a fighter carrying `gear`, no further than `horizon` frames.
// Moves that end in death are never taken; a move into a deadly cell costs dearly, a hazard cell a
// little. With `times`, a move that would pass a cell while it is deadly (reckoned from the route's
// frames so far; its end cell also for a while after) waits on its start cell until it passes safely,
// and costs the wait; when no wait tried does, it costs dearly. With `traps`,
// a route from a cell that is no trap never enters one; the moves in `shunned` are never taken. A fighter
// with gear takes the moves made with that gear where the map has them from a cell. With `marks` (per
// cell, bits: which weapon's item lies there, say, that would swap the weapon in hand), each route
// gathers the marks of the cells it passes on the way (not those of its start and end), and pays for
// passing any, so that it goes round them where a way round is not much longer.
Routes planRoutes(const MoveMap& map, int from, MoveGear gear, const std::vector<Harm>& harm, int horizon,
                  const HarmTimes* times = nullptr, const std::vector<bool>* traps = nullptr,
                  const std::vector<int32_t>* shunned = nullptr, const std::vector<uint8_t>* marks = nullptr);

// Per cell, whether it is a standing cell from which the map's moves without gear lead to fewer than a
// dozen cells: a pit a fighter walks into and cannot leave unhurt.
std::vector<bool> trapCells(const MoveMap& map);

// Whether `move` of `map`, started `start` updates from now, passes a cell while `times` has it deadly
// (or ends in one that turns deadly within a while of its arrival), from its passage `fromFrame` on.
bool passesHarm(const MoveMap& map, int32_t move, const HarmTimes& times, int start, int fromFrame = 0);
