// How a computer player uses the weapon in its hand: when a press of fire hurts the other fighter.
#pragma once

#include "ai/sight.h"

struct Player;

// Whether firing now, facing as `self` faces, hurts the fighter seen at `target`: the blow at reach,
// the gun along a clear row, a grenade whose burst lands on it and far from the thrower, a bomb with
// it in the cross.
bool fireHits(const Player& self, const SeenFighter& target);

// Whether a fighter with `weapon` at (x, y) facing `facing` (0 right, 1 left) hurts the fighter seen at
// `target` when it fires.
bool hitsFrom(int weapon, double x, double y, int facing, const SeenFighter& target);

// Whether turning round is what stands between a press of fire and a hit: the fighter is behind, and
// the weapon in hand reaches it facing that way but not as it faces now. While the weapon cools down
// this stays as it is, so the fighter turns at most once.
bool hitsWhenTurned(const Player& self, const SeenFighter& target);

// Whether the row between x1 and x2 at height y is open all the way, as a bullet needs.
bool clearRow(double x1, double x2, double y);
