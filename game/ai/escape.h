// Presses that bring a fighter back to rest on a standing cell from where no move of the move map
// starts: thrown by a jump pad, knocked off a move, stuck beside a cell's centre, or restless where it
// stands. Found by playing the fighter's own update, from exactly how it is now, in a sandbox with the
// crushers' shafts as they stand.
#pragma once

#include "ai/move_map.h"
#include "ai/threats.h"

#include <vector>

struct Player;

// The presses as a move from where the fighter is (`from` and `frames` unused): a way held for a
// while, with or without a jump press. `to` is the standing cell it comes to rest on; -1 when no press
// pattern tried gets it there safely.
struct Escape {
    Move presses;
    int to = -1;
    int frames = 0; // updates until it rests there
};

// The press patterns tried (nothing, a jump, or a way held for a number of updates with and without
// a jump) that leave `self` unharmed and at rest on a standing cell of `map` that is no hazard cell,
// passing no cell while `times` has it deadly, nor resting where it soon will be. Pressing nothing
// comes first when it is safe, and then alone unless `all`. A jump is tried only when `self` could
// take off (or flies a jetpack).
std::vector<Escape> findEscapes(const Player& self, const MoveMap& map, const HarmTimes& times, bool all);
