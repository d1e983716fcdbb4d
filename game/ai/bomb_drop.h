// Where a dropped bomb goes off: it falls from where it is dropped and may roll off a ledge or drop
// down a ladder's shaft before its fuse ends, so its cross is judged where it will be, not where it
// leaves the hand.
#pragma once

#include "ai/threats.h"

#include <cstdint>

// Where a bomb dropped now at (x, y) goes off, played by the game's own bomb in a sandbox holding only
// the level (other bombs, which it would rest on, are left out).
Burst droppedBombBlast(int32_t x, int32_t y);
