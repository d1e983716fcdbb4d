// Each person's device for the match, settled once before it starts: chosen keys checked, chosen pads
// opened, and each choice that cannot be kept replaced by a working one and named once on standard error.
#pragma once

#include "files/options.h"
#include "input/key_settling.h"

#include <optional>
#include <string>
#include <vector>

// The SDL index of each pad player's pad; -1 for a player with no pad.
extern int playerPads[2];

// Opens the pads `chosen` names and fills playerPads; a pad player whose pad is not connected plays on
// the keyboard instead. Then settles every keyboard player's keys into playerKeys. Each fallback is
// named once on standard error.
void settleDevices(Options& chosen);
