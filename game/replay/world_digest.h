// A fingerprint of the whole play state, so two runs of a match can be compared frame by frame.
#pragma once

#include <cstdint>

// A hash of both players (every field), every entity in list order (its kind and every field), the
// three map layers and the regrowth timers, the frame counter, the random sequence's state and the
// world's counters. Pictures are named by their image slot, never by their address.
uint64_t worldDigest();
