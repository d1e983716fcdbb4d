// Playing a recorded match again: the recorded commands in place of the players, from the recorded
// settings, choices, level and seed.
#pragma once

#include "input/command.h"
#include "replay/replay_file.h"

#include <cstdint>
#include <functional>
#include <string>

// Puts the replay's ten settings and its choices in place of the ones read at start-up.
void applyReplaySettings(const Replay& replay);

// Starts the recorded match: its level from the recorded bytes, its seed, fresh counters, both players.
// False when the recorded level is empty.
bool startReplayMatch(const Replay& replay);

// When a replay is playing, fills in its commands for the next frame and gives true; a replay that has
// run out of frames gives nothing again.
bool nextReplayCommands(PlayerCommand commands[2]);

// Whether a replay hands out the players' commands (from its start until stopReplay).
bool replayPlaying();

// Whether a started replay still has match frames to play.
bool replayHasFrames();

// Ends the replay's hold on the players' commands.
void stopReplay();

// Plays the whole recorded match with no window and no pacing, calling `afterFrame` with the frame's
// number after each step of the world. False when the recorded level is empty.
bool playReplayHeadless(const Replay& replay, const std::function<void(int32_t frame)>& afterFrame);

// Plays the started replay's frames to its end as playReplayHeadless does.
void playReplayFrames(const std::function<void(int32_t frame)>& afterFrame);

// A recorded match's statistics in their text form, from a headless replay of it.
std::string replayStatisticsText(const Replay& replay);
