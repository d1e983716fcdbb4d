// Each person's device for the match, settled once before it starts: chosen keys checked, chosen pads
// opened, and each choice that cannot be kept replaced by a working one and named once on standard error.
#pragma once

#include "files/options.h"
#include "input/key_binding.h"

#include <optional>
#include <string>
#include <vector>

// The SDL index of each pad player's pad; -1 for a player with no pad.
extern int playerPads[2];

// Whether SDL 1.2 knows a key of that symbol number (and so a keyboard can send it).
bool keyExists(int key);

// The keys each keyboard player (`onKeyboard`) plays with: its own keys when it chose some that are
// usable, else today's. Keys are unusable when one does not exist, one is Escape, one is taken twice,
// or one is also the other keyboard player's. `said` gets one line for each player put back.
void settleKeys(const std::optional<KeyBinding> chosen[2], const bool onKeyboard[2], KeyBinding settled[2],
                std::vector<std::string>& said);

// Opens the pads `chosen` names and fills playerPads; a pad player whose pad is not connected plays on
// the keyboard instead. Then settles every keyboard player's keys into playerKeys. Each fallback is
// named once on standard error.
void settleDevices(Options& chosen);
