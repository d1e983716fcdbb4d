// Settling each person's device: the chosen pad if it is connected, the chosen keys if they can be used.
#include "input/devices.h"

#include "input/keyboard.h"
#include "input/pad.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>

// Pads are settled before keys, because a player whose pad cannot be opened turns into a keyboard
// player and must then take part in the key checks. Refused choices gather as lines of text along
// the way and are printed together at the end.
int playerPads[2] = {-1, -1};

namespace {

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
        // Each key is compared only with those before it, so a pair is tested once: for 97 100 97
        // 119 the repeat is found at i = 2, j = 0.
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
    // The range test comes before the cast, so SDL is asked only about 1 to 511.
    if (key <= 0 || key >= keyCount)
        return false;
    const char* name = SDL_GetKeyName(static_cast<SDLKey>(key));
    return name && std::strcmp(name, "unknown key") != 0;
}

void settleKeys(const std::optional<KeyBinding> chosen[2], const bool onKeyboard[2], KeyBinding settled[2],
                std::vector<std::string>& said) {
    bool own[2];
    for (int player = 0; player < 2; ++player) {
        // The defaults go in first, so every path that skips the rest of the loop still leaves
        // usable keys.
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
        // Defaults have nothing to fall back to, so the turn passes on: if the first player chose
        // the left arrow and the second has the defaults, the first is put back.
        if (!own[player])
            continue;
        said.push_back(keysLine(player, settled[player]) + " shares a key with player " +
                       std::to_string(2 - player) + "; player " + std::to_string(player + 1) +
                       " plays with today's keys");
        // The loop condition tests these new keys again, so the first player keeps its choice
        // unless that clashes with the defaults too.
        settled[player] = defaultKeys[player];
        own[player] = false;
    }
}

void settleDevices(Options& chosen) {
    std::vector<std::string> said;
    // Both entries are cleared before either pad is opened, since the first player's search
    // already reads the second's entry as the taken pad.
    playerPads[0] = playerPads[1] = -1;
    for (int player = 0; player < 2; ++player) {
        PlayerOptions& choice = chosen.players[player];
        if (choice.control != Control::pad)
            continue;
        const std::string& pad = chosen.devices[player].pad;
        // With two pads of one name at 0 and 1, the players get one each; with a single pad, the
        // second player falls back to the keyboard.
        playerPads[player] = openPad(pad, playerPads[1 - player]);
        if (playerPads[player] >= 0)
            continue;
        said.push_back("pad" + std::to_string(player + 1) + "=" + pad + " is not connected; player " +
                       std::to_string(player + 1) + " plays on the keyboard");
        // This changes the caller's options, which readCommands later consults to pick the
        // player's source.
        choice.control = Control::keyboard;
    }
    const std::optional<KeyBinding> keys[2] = {chosen.devices[0].keys, chosen.devices[1].keys};
    const bool onKeyboard[2] = {chosen.players[0].control == Control::keyboard,
                                chosen.players[1].control == Control::keyboard};
    settleKeys(keys, onKeyboard, playerKeys, said);
    for (const std::string& line : said)
        std::fprintf(stderr, "options.ini: %s\n", line.c_str());
}
