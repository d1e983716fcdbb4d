// The live match's window, events and pacing.
#include "match/live_clock.h"

#include "input/keyboard.h"
#include "match/pacing.h"
#include "match/pause.h"
#include "platform/assets.h"

#include <SDL.h>

void LiveClock::show(void (*draw)()) {
    draw();
    SDL_Flip(images[displaySlot]);
}

bool LiveClock::takeEvents() {
    // Must come before the pause check, since pauseRequested answers from the last drain.
    drainEvents();
    // With pauses_ false the chain stops before holdPaused can block, and the frame goes on.
    return !(pauses_ && pauseRequested() && !holdPaused());
}

void LiveClock::wait() {
    waitFrame();
}
