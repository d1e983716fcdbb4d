// A straight jump from where a fighter stands, as its own update plays it: the heights it passes, for
// shots fired on the way. With a jetpack the jump press is held a while and the fighter flies up.
#pragma once

#include <cstdint>
#include <vector>

// The frames the jump press is held for a straight jump carrying `gear`.
int jumpPressFrames(int32_t gear);

// The heights of a fighter's centre, one an update from the press on, on a straight jump from rest at
// (x, y) carrying `gear`, until it is at rest again (played in a sandbox on the level of the world).
std::vector<int16_t> straightJumpHeights(double x, double y, int32_t gear);
