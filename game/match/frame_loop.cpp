// The one frame of every way of playing, and the loop of them.
#include "match/frame_loop.h"

void IdleSource::next(PlayerCommand commands[2]) {
    commands[0] = commands[1] = PlayerCommand{};
    --framesLeft_;
}

bool playFrame(const Stage& stage, CommandSource& source, FrameClock& clock, FrameWatcher& watcher) {
    clock.show(stage.draw);
    if (!clock.takeEvents())
        return false;
    // Held keys are read before the wait: nothing takes events during it, so they read the same after.
    PlayerCommand commands[2];
    source.next(commands);
    watcher.taken(commands);
    clock.wait();
    stage.advance(commands[0], commands[1]);
    watcher.advanced();
    return !stage.over();
}

void playFrames(const Stage& stage, CommandSource& source, FrameClock& clock, FrameWatcher& watcher) {
    while (source.hasFrames() && playFrame(stage, source, clock, watcher)) {
    }
}
