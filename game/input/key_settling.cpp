// Settling chosen keys: a table of the keys SDL 1.2 names, and the rules that put a player back on
// today's keys.
#include "input/key_settling.h"

#include <array>

namespace {

// The symbol numbers SDL 1.2 gives a name, as first and last of each run; every other number below
// keyCount is "unknown key" to it. A test holds this against SDL_GetKeyName for every number.
struct KeyRun {
    int first;
    int last;
};
constexpr KeyRun namedKeys[] = {{8, 9},   {12, 13},  {19, 19},   {27, 27},   {32, 36},
                                {38, 64}, {91, 122}, {127, 127}, {160, 296}, {300, 322}};

std::array<int, 4> keysOf(const KeyBinding& keys) {
    return {keys.left, keys.right, keys.jump, keys.fire};
}

// Why a player's own four keys cannot be used, or null.
const char* faultOf(const KeyBinding& keys) {
    const std::array<int, 4> list = keysOf(keys);
    for (int i = 0; i < 4; ++i) {
        if (!keyExists(list[i]))
            return "a key that does not exist";
        if (list[i] == keyEscape)
            return "Escape, which ends the match";
        for (int j = 0; j < i; ++j)
            if (list[j] == list[i])
                return "the same key twice";
    }
    return nullptr;
}

bool share(const KeyBinding& a, const KeyBinding& b) {
    for (int key : keysOf(a))
        for (int other : keysOf(b))
            if (key == other)
                return true;
    return false;
}

std::string keysLine(int player, const KeyBinding& keys) {
    return "keys" + std::to_string(player + 1) + "=" + std::to_string(keys.left) + " " +
           std::to_string(keys.right) + " " + std::to_string(keys.jump) + " " + std::to_string(keys.fire);
}

} // namespace

bool keyExists(int key) {
    for (const KeyRun& run : namedKeys)
        if (key >= run.first && key <= run.last)
            return true;
    return false;
}

void settleKeys(const std::optional<KeyBinding> chosen[2], const bool onKeyboard[2], KeyBinding settled[2],
                std::vector<std::string>& said) {
    bool own[2];
    for (int player = 0; player < 2; ++player) {
        settled[player] = defaultKeys[player];
        own[player] = false;
        if (!onKeyboard[player] || !chosen[player])
            continue;
        if (const char* fault = faultOf(*chosen[player])) {
            said.push_back(keysLine(player, *chosen[player]) + " names " + fault + "; player " +
                           std::to_string(player + 1) + " plays with today's keys");
            continue;
        }
        settled[player] = *chosen[player];
        own[player] = true;
    }
    // A key both players hold is put back on the second player's side first; today's keys never
    // clash with each other, so at most both end up with today's.
    for (int player = 1; onKeyboard[0] && onKeyboard[1] && share(settled[0], settled[1]) && player >= 0;
         --player) {
        if (!own[player])
            continue;
        said.push_back(keysLine(player, settled[player]) + " shares a key with player " +
                       std::to_string(2 - player) + "; player " + std::to_string(player + 1) +
                       " plays with today's keys");
        settled[player] = defaultKeys[player];
        own[player] = false;
    }
}
