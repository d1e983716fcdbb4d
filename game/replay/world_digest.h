// A fingerprint of the whole play state, so two runs of a match can be compared frame by frame.
#pragma once

#include <cstdint>

// A hash of both players (every field), every entity in list order (its kind and every field), the
// three map layers and the regrowth timers, the frame counter, the random sequence's state and the
// world's counters. What is loaded for drawing is left out: an effect's or a grenade's picture is
// missing in a run without pictures, and what it would show follows from the fields hashed (a grenade's
// bodyPiece, an effect's frames and timing), so a match gives one digest with pictures or without.
uint64_t worldDigest();
