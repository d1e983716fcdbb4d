// Stepping out from under the other fighter: a fighter landing on another kills it, whatever either
// holds, so a person on the ground runs aside when it sees one coming down on it.
#pragma once

#include "ai/sight.h"
#include "input/command.h"

struct Player;

// Whether the fighter seen at `seen` (and at `before` a frame earlier) is above `self` and may land on
// it: close across, and falling, or hardly two rows up and not hanging on a ladder.
bool underFoot(const Player& self, const SeenFighter& seen, const SeenFighter& before);

// The press that runs `self` out from under the fighter seen at `seen`: away from it, or toward the
// open side when it is straight above.
PlayerCommand runAside(const Player& self, const SeenFighter& seen);
