// A fingerprint of the whole world's state, so two runs of a match can be compared frame by frame.
#pragma once

#include <cstdint>

// A hash of every value visitWorldState visits (replay/world_state.h lists them): both players, every
// entity in list order, the map layers and regrowth timers, the frame counter, the random sequence's
// state and the world's counters. Nothing loaded for drawing counts, so a match gives one digest with
// its pictures loaded or without.
uint64_t worldDigest();
