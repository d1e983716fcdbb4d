// Who steers each player in a match, and the one place that makes each frame's commands.
#pragma once

#include "input/command.h"

#include <chrono>
#include <cstdint>
#include <string>

// Gets the match's move map ready while the screen waits before it (the intro, the key that ends it):
// when a computer will play, finds moves of the level the settings name until about `until`, and says
// whether there is more to do. The level file is read the first time; when it cannot be read or holds
// no level, nothing is done (the match start reports it as ever).
bool prepareControls(std::chrono::steady_clock::time_point until);

// Makes prepareControls build the moves of the level in these bytes instead (an online match's, which
// the host sent): from nothing, when a computer will play.
void prepareControlsFor(const std::string& levelBytes);

// Sets up each player's source as `options` chooses, once the level and the players are in place.
// `seed` is the match's random seed, from which any source that needs chance draws its own.
void startControls(uint32_t seed);

// Each player's command for this frame, once the frame's events have been drained.
void readCommands(PlayerCommand commands[2]);

// The players at the screen as the match's source of commands, read as readCommands reads them; they
// never run out of frames.
class PlayersControls : public CommandSource {
  public:
    bool hasFrames() const override { return true; }
    void next(PlayerCommand commands[2]) override;
};
