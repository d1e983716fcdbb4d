// Watching a recorded match in the game's window, with pause, single steps and faster speeds.
#pragma once

#include "match/frame_loop.h"
#include "replay/replay_file.h"

// Keys while watching, in the match and on the recorded victory screen that follows it: Space pauses
// and goes on, Right steps one frame while paused, 1, 2 and 4 choose the speed, Escape stops. A line
// across the bottom shows the speed, the pause and the time watched of the part for two seconds after
// each key and all through a pause. `watcher` sees every frame. Video, audio and the assets must be up,
// with the replay's settings applied. False when the recorded level is empty.
bool watchReplay(const Replay& replay, FrameWatcher& watcher);
