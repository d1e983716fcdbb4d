// The harm a computer player reads from the world for each map cell: a bomb's cross, where a grenade
// will burst, a crusher on its way down, hazard and deadly cells.
#pragma once

#include <cstdint>
#include <vector>

// Where a grenade lying or flying now will be when it bursts, played by the grenade's own flight.
struct Burst {
    int32_t x;
    int32_t y;
};
Burst grenadeBurst(int32_t x, int32_t y, float vx, float vy, int32_t age);

// Where a grenade thrown now from (x, y) with `facing` bursts.
Burst thrownGrenadeBurst(int32_t x, int32_t y, int32_t facing);

// Whether a burst at `burst` hurts a fighter whose centre is (x, y), with `margin` pixels to spare.
bool burstReaches(const Burst& burst, double x, double y, int margin);

enum class Harm : uint8_t {
    none,
    hazard, // hurts a little every frame spent there
    deadly, // kills, now or soon
};

// Per map cell, for a fighter at the cell's centre. Bombs and grenades count once they are
// `noticeAge` frames old (a fighter's own at once: it knows what it dropped); crushers and cells always.
std::vector<Harm> readThreats(int32_t self, int32_t noticeAge);
