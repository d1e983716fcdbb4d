// Leading a moving target: where the other fighter will be when a shot fired now reaches it, worked
// out from two looks a frame apart, as a person follows a jumping or running figure with the eye.
#pragma once

#include "ai/sight.h"

#include <vector>

// Where the fighter seen at `seen` (and a frame before at `before`) will be in each of the next `frames`
// frames (the first entry is `seen` itself): its own speed played on by the player update in a
// sandbox, holding the way it runs, so that it falls, lands, hangs on a ladder or is thrown by a jump
// pad as the game has it. A fighter that dies in the play stays where it was last.
std::vector<SeenFighter> leadPath(const SeenFighter& seen, const SeenFighter& before, int frames);

// The frames a shot with `weapon` fired from x takes to reach a fighter at targetX: a bullet's flight,
// nothing for the blow; -1 for weapons not worth leading (a grenade's fuse, a bomb's).
int shotFrames(int weapon, double x, double targetX);
