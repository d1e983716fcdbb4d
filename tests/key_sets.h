// Key sets the keyboard rules are checked over: today's keys, the two players' keys swapped, and keys
// neither player had before.
#pragma once

#include "input/key_binding.h"

struct KeySet {
    const char* name;
    KeyBinding keys[2];
};

constexpr KeySet keySets[] = {
    {"today's keys", {defaultKeys[0], defaultKeys[1]}},
    {"swapped", {defaultKeys[1], defaultKeys[0]}},
    // J L I Space, and the keypad's 4 6 8 0.
    {"new keys", {{106, 108, 105, 32}, {260, 262, 264, 256}}},
};
