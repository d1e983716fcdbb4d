// The frame's commands: the computer for each player the options give to it, and the player's pad or
// keys for the others.
#include "input/controls.h"

#include "ai/computer.h"
#include "ai/move_map.h"
#include "ai/world_sandbox.h"
#include "files/options.h"
#include "files/settings.h"
#include "input/devices.h"
#include "input/keyboard.h"
#include "input/pad.h"
#include "map/tilemap.h"

#include <memory>
#include <optional>
#include <string>

namespace {

// The started level's moves, made once a match when a computer plays in it.
MoveMap levelMoves;
// Those of the level the settings name, built while the screen waits before the match.
std::unique_ptr<MoveMapBuild> preparedMoves;
bool prepareTried = false;

bool computerSteers(int player) {
    return options.players[player].control == Control::computer;
}

// Starts building the moves of the level in `bytes`, when a computer will play it and it holds one.
void startPreparing(const std::optional<std::string>& bytes) {
    prepareTried = true;
    preparedMoves.reset();
    if (!computerSteers(0) && !computerSteers(1))
        return;
    const std::optional<SandboxLevel> level = bytes ? levelOfFile(*bytes) : std::nullopt;
    if (level)
        preparedMoves = std::make_unique<MoveMapBuild>(*level);
}

} // namespace

bool prepareControls(std::chrono::steady_clock::time_point until) {
    if (!prepareTried)
        startPreparing(readMapFile(settings.levelPath));
    return preparedMoves && !preparedMoves->advance(until);
}

void prepareControlsFor(const std::string& levelBytes) {
    startPreparing(levelBytes);
}

void startControls(uint32_t seed) {
    if (!computerSteers(0) && !computerSteers(1))
        return;
    // The prepared map serves when the level it was made from is the one started.
    levelMoves =
        preparedMoves && preparedMoves->forLevel(levelOfWorld()) ? preparedMoves->finish() : buildMoveMap();
    preparedMoves.reset();
    for (int player = 0; player < 2; ++player) {
        if (computerSteers(player))
            startComputer(player, options.players[player].skill, seed, levelMoves);
        else
            stopComputer(player);
    }
}

void readCommands(PlayerCommand commands[2]) {
    for (int player = 0; player < 2; ++player)
        commands[player] = computerSteers(player) ? computerCommand(player)
                           : options.players[player].control == Control::pad
                               ? padCommand(playerPads[player])
                               : keyboardCommand(playerKeys[player]);
}

void PlayersControls::next(PlayerCommand commands[2]) {
    readCommands(commands);
}
