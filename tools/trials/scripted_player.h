// A scripted player to try the computer against: a few plain rules a good player follows, over the
// same move map and route planner, seeing the other fighter 200 ms late.
#pragma once

#include "headless_match.h"

#include <cstdint>
#include <string>

// Hooks that steer `player` by the rules: fetch the gun, then the club or grenades; below half health
// fetch health; get onto the other fighter's row and fire when facing it along an open row; strike with
// the club within 22 pixels. `seed` drives its few random choices.
MatchHooks scriptedPlayer(int player, const std::string& levelPath, uint32_t seed);
