// The pause of a match: a mark over the frozen picture, and a wait for the key that ends it.
#include "match/pause.h"

#include "files/settings.h"
#include "input/keyboard.h"
#include "platform/assets.h"
#include "render/blit.h"
#include "render/font.h"

#include <SDL.h>

namespace {

constexpr int keyPause = 19;
constexpr int keyP = 112;
constexpr uint32_t pausePoll = 20; // milliseconds between looks at the keyboard while paused

// A black box across the middle of the screen with the word and the keys that go on or end.
void drawPausedMark() {
    const bool czech = settings.language == 0;
    fillBlack(0, 220, screenWidth, 44);
    drawText(images[displaySlot], gameFont, screenWidth / 2, 224, czech ? "PAUZA" : "PAUSED", centreHorizontally);
    drawText(images[displaySlot], gameFont, screenWidth / 2, 244,
             czech ? "P: d\xE1l   Esc: konec" : "P: go on   Esc: end", centreHorizontally);
}

} // namespace

bool isPauseKey(int key) {
    if (key == keyPause)
        return true;
    return key == keyP && !isPlayersKey(keyP);
}

bool pauseRequested() {
    return wentDown(keyPause) || (isPauseKey(keyP) && wentDown(keyP));
}

bool holdPaused() {
    drawPausedMark();
    for (;;) {
        // Shown again at every look, so a window uncovered meanwhile shows the match too.
        SDL_Flip(images[displaySlot]);
        SDL_Delay(pausePoll);
        drainEvents();
        if (wentDown(keyEscape))
            return false;
        if (pauseRequested())
            return true;
    }
}
