// The frame's commands: a replay's while one plays, else the keyboard for each player the options leave to a person.
#include "input/controls.h"

#include "input/keyboard.h"
#include "replay/playback.h"
#include "startup/options.h"

void startControls(uint32_t) {}

void readCommands(PlayerCommand commands[2]) {
    if (nextReplayCommands(commands))
        return;
    for (int player = 0; player < 2; ++player)
        commands[player] = keyboardCommand(defaultKeys[player]);
}
