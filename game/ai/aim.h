// Leading a moving target: where the other fighter will be when a shot fired now reaches it, worked
// out from two looks a frame apart, as a person follows a jumping or running figure with the eye.
#pragma once

#include "ai/sight.h"

// The fighter seen at `seen` (and a frame before at `before`) carried on by its own speed and the pull
// of a fall for `frames` frames, stopping where it would land.
SeenFighter leadTarget(const SeenFighter& seen, const SeenFighter& before, int frames);

// The frames a shot with `weapon` fired from x takes to reach a fighter at targetX: a bullet's flight,
// nothing for the blow; -1 for weapons not worth leading (a grenade's fuse, a bomb's).
int shotFrames(int weapon, double x, double targetX);
