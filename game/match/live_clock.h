// The window of a live match: each frame shown, the keyboard's and pads' events drained for the
// players' controls, the pause keys heard where the stage allows a pause, and the frame rate's pacing.
#pragma once

#include "match/frame_loop.h"

class LiveClock : public FrameClock {
  public:
    explicit LiveClock(bool pauses) : pauses_(pauses) {}
    void show(void (*draw)()) override;
    // A paused match goes on from this same frame; Escape during the pause ends it with no frame more.
    bool takeEvents() override;
    void wait() override;

  private:
    bool pauses_;
};
