// Recording the match being played: its start, every frame's commands, and the file kept in replays/.
#pragma once

#include "input/command.h"
#include "match/frame_loop.h"
#include "replay/replay_file.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

// Starts the recording of a match about to be played on the level loaded from `levelBytes`, with the
// settings, the options and the random seed as they stand.
void startRecording(const std::string& levelBytes, uint32_t seed);

// Adds one match frame's commands.
void recordCommands(const PlayerCommand commands[2]);

// Counts one frame of the victory screen.
void recordVictoryFrame();

// Watches a played match: keeps each frame's commands as the match takes them.
class MatchRecording : public FrameWatcher {
  public:
    void taken(const PlayerCommand commands[2]) override { recordCommands(commands); }
};

// Watches the victory screen after a played match: counts each of its frames.
class VictoryRecording : public FrameWatcher {
  public:
    void advanced() override { recordVictoryFrame(); }
};

// Keeps the scores the match ended with: a kill on the victory screen after it counts for nothing.
void recordMatchEnd();

// The recording so far, with the scores the players have now, or the ones the match ended with.
const Replay& recording();

// Writes the recording into replays/ in the current directory with the players' scores as they stand,
// once: later calls do nothing. A failure is said on standard error and the game goes on.
void saveRecording();

// Makes the game save the recording when it ends before the match and its victory screen are over
// (the window closed, Ctrl+C, a hang-up).
void saveRecordingAtExit();

// The most bytes of the level file's name a replay's name keeps, so the whole name fits a file system's
// 255 bytes.
constexpr size_t longestLevelPart = 160;

// The replay's file name: the time the match began, the level file's name and the players' names, each
// made of letters, digits, - and _ only (Czech and other Windows-1250 letters lose their accents).
std::string replayFileName(std::time_t startedAt, const std::string& levelPath, const std::string& name1,
                           const std::string& name2);

// Writes a replay's bytes into `folder` (made when missing) under `name`, or under name-2, name-3...
// when that is taken; whole or not at all, through a temporary file. Gives the path, or empty with the
// reason in `fault`.
std::string writeReplayFile(const std::string& folder, const std::string& name, const std::string& bytes,
                            std::string& fault);
