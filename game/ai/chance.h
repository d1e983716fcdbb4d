// The computer's own chance: a small generator apart from the game's, so its draws never move the
// game's random sequence.
#pragma once

#include <cstdint>

class Chance {
  public:
    explicit Chance(uint32_t seed = 1) : state(seed != 0 ? seed : 0x9e3779b9u) {}

    // The next value of a xorshift sequence.
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    // A value in [0, n); n must be above 0.
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

    // A value in [-reach, reach].
    int within(int reach) { return below(2 * reach + 1) - reach; }

  private:
    uint32_t state;
};
