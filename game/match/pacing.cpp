// Frame pacing by SDL's millisecond ticks.
#include "match/pacing.h"

#include "files/settings.h"

#include <SDL.h>

uint32_t nextFrameTick;

uint32_t frameSleep(uint32_t now) {
    const uint32_t sleep = now < nextFrameTick ? nextFrameTick - now : 0;
    // The period counts from the moment the frame reached the wait, not from when it woke up,
    // so a frame with less work than a period alternates with one that does not wait at all.
    nextFrameTick = now + 1000 / settings.fps;
    return sleep;
}

void waitFrame() {
    const uint32_t sleep = frameSleep(SDL_GetTicks());
    if (sleep > 0)
        SDL_Delay(sleep);
}
