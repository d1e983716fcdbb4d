// Stepping out from under the other fighter: a fighter landing on another kills it, whatever either
// holds, so a person on the ground runs aside when it sees one coming down on it.
#pragma once

#include "ai/sight.h"
#include "input/command.h"

#include <vector>

struct Player;

// Whether the fighter seen at `seen` (and at `before` a frame earlier) is above `self` and may land on
// it: close across, and falling, or hardly two rows up and not hanging on a ladder, with no wall between
// them.
bool underFoot(const Player& self, const SeenFighter& seen, const SeenFighter& before);

// Where the fighter whose coming places are `path` (leadPath's, at least `lead` + `ahead` frames on),
// after `lead` frames and then up to `ahead` more, first comes down within a stomp's reach of `self`
// (where it stands, or where its speed takes it); not in play when it never does.
SeenFighter landingOn(const Player& self, const std::vector<SeenFighter>& path, int lead, int ahead);

// The press that runs `self` out from under the fighter seen at `seen`: away from it, or toward the
// open side when it is straight above.
PlayerCommand runAside(const Player& self, const SeenFighter& seen);
