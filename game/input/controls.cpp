// The frame's commands, from the keyboard or a pad for each player the options leave to a person.
#include "input/controls.h"

#include "input/devices.h"
#include "input/keyboard.h"
#include "input/pad.h"
#include "startup/options.h"

void startControls(uint32_t) {}

void readCommands(PlayerCommand commands[2]) {
    for (int player = 0; player < 2; ++player)
        commands[player] = options.players[player].control == Control::pad
                               ? padCommand(playerPads[player])
                               : keyboardCommand(playerKeys[player]);
}
