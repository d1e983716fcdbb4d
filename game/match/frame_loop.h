// The frame loop every way of playing shares: a live match, a replay watched in the window, and a
// headless run. Only where the commands come from and how the frames are shown and paced differ.
#pragma once

#include "input/command.h"

#include <cstdint>
#include <functional>
#include <utility>

// How frames are shown, how the events between them are taken and how long each frame waits: the
// window of a live match, the replay viewer with its keys, or nothing at all for a headless run.
class FrameClock {
  public:
    virtual ~FrameClock() = default;
    // Draws the frame with `draw` and shows it.
    virtual void show(void (*draw)()) = 0;
    // Takes the events that came since the last frame; false when they end the play before this frame.
    virtual bool takeEvents() = 0;
    // Waits until the frame may advance.
    virtual void wait() = 0;
};

// A clock for runs with no window: nothing is drawn or shown, no event is taken, no frame waits.
class HeadlessClock : public FrameClock {
  public:
    void show(void (*)()) override {}
    bool takeEvents() override { return true; }
    void wait() override {}
};

// Sees each frame's commands as the match takes them (the recorder keeps them), and the world after
// each frame's step (the statistics, the digests of a test).
class FrameWatcher {
  public:
    virtual ~FrameWatcher() = default;
    virtual void taken(const PlayerCommand commands[2]) { (void)commands; }
    virtual void advanced() {}
};

// A watcher that calls `afterStep` after each frame's step.
class StepWatcher : public FrameWatcher {
  public:
    explicit StepWatcher(std::function<void()> afterStep) : afterStep_(std::move(afterStep)) {}
    void advanced() override { afterStep_(); }

  private:
    std::function<void()> afterStep_;
};

// Frames that no one steers (the victory screen): `frames` of them, as a recording counted them.
class IdleSource : public CommandSource {
  public:
    explicit IdleSource(uint32_t frames) : framesLeft_(frames) {}
    bool hasFrames() const override { return framesLeft_ > 0; }
    void next(PlayerCommand commands[2]) override;

  private:
    uint32_t framesLeft_;
};

// What the frames play: the match or the victory screen.
struct Stage {
    void (*draw)();
    void (*advance)(const PlayerCommand& first, const PlayerCommand& second);
    // Whether the play is over after a frame's step.
    bool (*over)();
};

// One frame: draw and show, take the events, take the commands from the source and let the watcher see
// them, wait, advance the stage. False when the events ended the play before the step, or the stage is
// over after it.
bool playFrame(const Stage& stage, CommandSource& source, FrameClock& clock, FrameWatcher& watcher);

// Frames until the source has no more or one of them ends the play.
void playFrames(const Stage& stage, CommandSource& source, FrameClock& clock, FrameWatcher& watcher);
