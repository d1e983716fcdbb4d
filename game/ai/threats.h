// The harm a computer player reads from the world for each map cell: a bomb's cross, where a grenade
// will burst, where a crusher's block will pass, hazard and deadly cells; and when each of those kills.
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
// A crusher marks the cells its block will sweep through in the next few seconds, going either way.
std::vector<Harm> readThreats(int32_t self, int32_t noticeAge);

// Harm in time: per map cell, the updates to come (0 is the next) in which a fighter whose centre is
// in the cell dies (or cannot be: a crusher's shaft), as far ahead as foreseen.
class HarmTimes {
  public:
    HarmTimes();
    // Marks `cell` deadly from update `from` to update `to`, both included.
    void add(int cell, int from, int to);
    // Whether `cell` is deadly in any update from `from` to `to`, both included.
    bool deadlyDuring(int cell, int from, int to) const;

  private:
    struct Span {
        int32_t from;
        int32_t to;
    };
    std::vector<std::vector<Span>> spans; // per cell, in order
};

// How far ahead foreseeHarm looks, in updates.
constexpr int foreseenUpdates = 600;

// When the world's crushers will kill in each cell, or fill it with their shaft (playing each block's
// motion forward without moving it), and when the bombs and grenades noticed as readThreats notices them will
// burst there, with some updates to spare either side.
HarmTimes foreseeHarm(int32_t self, int32_t noticeAge);

// Marks each jump pad that rests now for the updates it still rests (with a few to spare). The move map
// made its moves over ready pads: a move over a resting one lands elsewhere, so a route waits for the
// pad as it waits for harm to pass.
void addRestingPads(HarmTimes& times);

// Whether a jump pad stands in `cell`: a fighter there is thrown up whatever it presses.
bool jumpPadIn(int cell);
