// Settling each person's device: the chosen pad if it is connected, the chosen keys if they can be used.
#include "input/devices.h"

#include "input/keyboard.h"
#include "input/pad.h"

#include <cstdio>

int playerPads[2] = {-1, -1};

void settleDevices(Options& chosen) {
    std::vector<std::string> said;
    // Cleared before the loop because the first player's search already reads the second player's
    // entry as the pad to skip.
    playerPads[0] = playerPads[1] = -1;
    for (int player = 0; player < 2; ++player) {
        PlayerOptions& choice = chosen.players[player];
        if (choice.control != Control::pad)
            continue;
        const std::string& pad = chosen.devices[player].pad;
        // Two players may name the same model: if the first got index 0, the second's search skips
        // 0 and gives a later pad of that name, or -1.
        playerPads[player] = openPad(pad, playerPads[1 - player]);
        if (playerPads[player] >= 0)
            continue;
        said.push_back("pad" + std::to_string(player + 1) + "=" + pad + " is not connected; player " +
                       std::to_string(player + 1) + " plays on the keyboard");
        // Written to the caller's record before onKeyboard is computed from it, so this player's
        // keys are settled and checked for clashes too.
        choice.control = Control::keyboard;
    }
    const std::optional<KeyBinding> keys[2] = {chosen.devices[0].keys, chosen.devices[1].keys};
    const bool onKeyboard[2] = {chosen.players[0].control == Control::keyboard,
                                chosen.players[1].control == Control::keyboard};
    settleKeys(keys, onKeyboard, playerKeys, said);
    for (const std::string& line : said)
        std::fprintf(stderr, "options.ini: %s\n", line.c_str());
}
