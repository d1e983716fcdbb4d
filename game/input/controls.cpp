// The frame's commands: from the computer for each player the options give to it, else the keyboard.
#include "input/controls.h"

#include "ai/computer.h"
#include "ai/move_map.h"
#include "input/keyboard.h"
#include "startup/options.h"

namespace {

// The started level's moves, made once a match when a computer plays in it.
MoveMap levelMoves;

bool computerSteers(int player) {
    return options.players[player].control == Control::computer;
}

} // namespace

void startControls(uint32_t seed) {
    if (!computerSteers(0) && !computerSteers(1))
        return;
    levelMoves = buildMoveMap();
    for (int player = 0; player < 2; ++player) {
        if (computerSteers(player))
            startComputer(player, options.players[player].skill, seed, levelMoves);
        else
            stopComputer(player);
    }
}

void readCommands(PlayerCommand commands[2]) {
    for (int player = 0; player < 2; ++player)
        commands[player] =
            computerSteers(player) ? computerCommand(player) : keyboardCommand(defaultKeys[player]);
}
