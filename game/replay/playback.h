// Playing a recorded match again: the recorded commands in place of the players, from the recorded
// settings, choices, level and seed.
#pragma once

#include "input/command.h"
#include "match/frame_loop.h"
#include "replay/replay_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Puts the replay's ten settings and its choices in place of the ones read at start-up.
void applyReplaySettings(const Replay& replay);

// Starts the recorded match: its level from the recorded bytes, its seed, fresh counters, both players.
// False when the recorded level is empty.
bool startReplayMatch(const Replay& replay);

// A recording as the match's source of commands: its frames in order, until the shorter of the two
// players' runs out.
class ReplaySource : public CommandSource {
  public:
    explicit ReplaySource(const Replay& replay);
    bool hasFrames() const override;
    void next(PlayerCommand commands[2]) override;

  private:
    const Replay& replay_;
    size_t frames_;
    size_t nextFrame_ = 0;
};

// Plays the whole recorded match with no window and no pacing, calling `afterFrame` with the frame's
// number after each step of the world. False when the recorded level is empty.
bool playReplayHeadless(const Replay& replay, const std::function<void(int32_t frame)>& afterFrame);

// Plays the frames of the replay, started already, to its end as playReplayHeadless does.
void playReplayFrames(const Replay& replay, const std::function<void(int32_t frame)>& afterFrame);

// A recorded match's statistics in their text form, from a headless replay of it.
std::string replayStatisticsText(const Replay& replay);
