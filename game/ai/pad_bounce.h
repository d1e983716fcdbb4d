// Telling at a jump pad's throw that a fighter with nothing left to press will go on being thrown by it:
// it never comes to rest and is never harmed again, so the rest of its play needs no playing.
#pragma once

#include <cstdint>
#include <vector>

class WorldSandbox;
struct Player;

// The fighter as a pad threw it: the pad's update done, the fighter's own not yet.
struct PadThrow {
    int pad;   // its place in the sandbox's list of pads
    int frame; // updates played before it
    double x, y, vx, vy, pushVx;
    int32_t fallDistance, gear, gearCharge, health;
};

PadThrow padThrowOf(int pad, int frame, const Player& fighter);

// The fighter after one update of a bounce.
struct BounceStep {
    double y, vy;
    int32_t fallDistance;
};

// Whether the fighter, thrown by the same pad `earlier` and again `now` with nothing pressed since the
// earlier throw nor later, and as in `bounce` after each update between them, is thrown by that pad
// again and again until the play ends, never landing, never harmed. Every later bounce starts where a
// fall comes into the pad's reach, so it differs from this one only by its height, by less than one
// update's fall; it holds when every place such a bounce can take the fighter to is open air: nothing
// that stops it, holds it, harms it or throws it but that pad, no column but its own, and the pad
// ready again each time the fighter comes back. `longestFall` is the most the play has fallen so far:
// while it has not passed the parachute's opening point, nor may any bounce, as the opening changes the
// flight or the parachute's play (once it has, the bounces may fall as far as they fall).
bool bouncesForEver(const WorldSandbox& sandbox, const PadThrow& earlier, const PadThrow& now,
                    const std::vector<BounceStep>& bounce, int32_t longestFall);
