// The frame's commands: a replay's while one plays, else the computer for each player the options
// give to it, and the player's pad or keys for the others.
#include "input/controls.h"

#include "ai/computer.h"
#include "ai/move_map.h"
#include "input/devices.h"
#include "input/keyboard.h"
#include "input/pad.h"
#include "replay/playback.h"
#include "startup/options.h"

namespace {

// The started level's moves, made once a match when a computer plays in it.
MoveMap levelMoves;

bool computerSteers(int player) {
    return options.players[player].control == Control::computer;
}

} // namespace

void startControls(uint32_t seed) {
    // A replay hands out every command itself: its computers need no moves.
    if (replayPlaying() || (!computerSteers(0) && !computerSteers(1)))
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
    if (nextReplayCommands(commands))
        return;
    for (int player = 0; player < 2; ++player)
        commands[player] = computerSteers(player) ? computerCommand(player)
                           : options.players[player].control == Control::pad
                               ? padCommand(playerPads[player])
                               : keyboardCommand(playerKeys[player]);
}
