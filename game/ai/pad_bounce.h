// Telling at a jump pad's throw that a fighter with nothing left to press will go on being thrown by it:
// it never comes to rest and is never harmed again, so the rest of its play needs no playing.
#pragma once

#include <cstdint>
#include <vector>

class WorldSandbox;
struct Player;

// The fighter as a pad threw it: the pad's update done, the fighter's own not yet.
struct PadThrow {
    int pad; // its place in the sandbox's list of pads
    double x, y, vx, vy, pushVx;
    int32_t fallDistance, gear, gearCharge, health;
};

PadThrow padThrowOf(int pad, const Player& fighter);

// The fighter after one update of a bounce.
struct BounceStep {
    double y, vy;
    int32_t fallDistance;
};

// A bounce watched: the throw it began with, and the fighter after each update until the same pad's
// next throw.
struct WatchedBounce {
    PadThrow thrown;
    std::vector<BounceStep> steps;
};

// Whether the fighter, thrown `now` with nothing pressed from `since` on, is thrown by that pad again and
// again until the play ends, never landing, never harmed. `watched` is a bounce after a throw like this
// one (the same pad, speed, fall and gear) that only gravity acted on: the one since that pad's throw
// before in this play (`since` is that throw), or one this proved so before (`since` is `now`). Every
// later bounce starts where a fall comes into the pad's reach, and so must `now` and `watched`: they
// differ only by their heights, by less than one update's fall, as long as every place such a bounce
// can take the fighter to is open air: nothing that stops it, holds it, harms it or throws it but that
// pad, no column but its own, and the pad ready again each time the fighter comes back. `longestFall`
// is the most the play has fallen so far: while it has not passed the parachute's opening point, nor
// may any bounce, as the opening changes the flight or the parachute's play (once it has, the bounces
// may fall as far as they fall).
bool bouncesForEver(const WorldSandbox& sandbox, const WatchedBounce& watched, const PadThrow& since,
                    const PadThrow& now, int32_t longestFall);
