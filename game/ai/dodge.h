// Stepping out from under the other fighter: a fighter landing on another kills it, whatever either
// holds, so a person on the ground runs aside when it sees one coming down on it.
#pragma once

#include "ai/move_map.h"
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

// The press that runs `self` out from under the fighter whose coming places are `path` (leadPath's, at
// least `lead` + `ahead` frames on): the way, left or right played by the player update for `ahead`
// frames from `lead` on, on which the other comes down on it later or not at all; when both ways are
// alike, away from the fighter at `from`, or toward the open side when it is straight above.
PlayerCommand runAside(const Player& self, const std::vector<SeenFighter>& path, int lead, int ahead,
                       const SeenFighter& from);

// Whether the rest of `move`, `played` frames of it pressed already, played by the player update from
// where `self` is for up to `ahead` frames, comes up under the fighter whose coming places are `path`
// (from `lead` on) as it comes down: jumping or climbing into a fighter that falls is a stomp too.
bool moveMeetsFall(const Player& self, const Move& move, int played, const std::vector<SeenFighter>& path,
                   int lead, int ahead);
