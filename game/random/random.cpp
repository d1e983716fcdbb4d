// The game's pseudo-random generator, the C standard's portable one: a seed fixes one sequence anywhere.
#include "random/random.h"

namespace {

uint32_t state = 1; // the C library's starting seed, for a run that never seeds

} // namespace

void seedRandom(uint32_t seed) {
    state = seed;
}

uint32_t randomState() {
    return state;
}

int32_t nextRandom() {
    state = state * 1103515245u + 12345u;
    return static_cast<int32_t>(state / 65536 % 32768);
}
