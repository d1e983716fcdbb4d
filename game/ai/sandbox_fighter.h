// Putting a sandbox's fighter somewhere to be played on from there: fresh, empty-handed and unhurt.
#pragma once

#include <cstdint>

struct Player;

// Moves `fighter` to (x, y) going (vx, vy), facing the way it goes, carrying `gear` with `gearCharge`.
void placeSandboxFighter(Player& fighter, double x, double y, double vx, double vy, int32_t gear,
                         int32_t gearCharge);
