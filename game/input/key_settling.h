// Which chosen keys a keyboard player may play with: the rules the game and the launcher share, free
// of SDL so that the launcher can show what the game will do with a file.
#pragma once

#include "input/key_binding.h"

#include <optional>
#include <string>
#include <vector>

// Whether SDL 1.2 knows a key of that symbol number (and so a keyboard can send it).
bool keyExists(int key);

// The keys each keyboard player (`onKeyboard`) plays with: its own keys when it chose some that are
// usable, else today's. Keys are unusable when one does not exist, one is Escape, one is taken twice,
// or one is also the other keyboard player's. `said` gets one line for each player put back.
void settleKeys(const std::optional<KeyBinding> chosen[2], const bool onKeyboard[2], KeyBinding settled[2],
                std::vector<std::string>& said);
