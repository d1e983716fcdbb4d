// The game's one pseudo-random generator: a fixed sequence of values 0..32767 for each seed.
#pragma once

#include <cstdint>

constexpr int32_t randomMax = 32767;

// Starts the sequence again from a seed; the game seeds once at start-up, tests to fix a sequence.
void seedRandom(uint32_t seed);

// Where the sequence stands; seedRandom with it goes on from exactly here.
uint32_t randomState();

// The next value of the sequence, 0..randomMax.
int32_t nextRandom();
