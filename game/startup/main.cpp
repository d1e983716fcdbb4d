// Zarbo's entry point: settings, SDL, assets, the intro, one match with its victory screen.
#include "match/match.h"
#include "render/font.h"
#include "startup/assets.h"
#include "startup/intro.h"
#include "startup/random.h"
#include "startup/settings.h"
#include "startup/signals.h"
#include "startup/video.h"

#include <SDL.h>

int main(int, char**) {
    ignoreWriteSignals();
    readSettings();
    startVideo();
    endOnHangUp();
    openAudio();
    SDL_ShowCursor(SDL_DISABLE);
    introFont = loadImage("gfx/myfont.gif", 0);
    gameFont = loadImage("gfx/myfont.gif", 1);
    loadAssets();
    playIntro();
    seedRandom(SDL_GetTicks());
    waitForKeyRelease();
    runMatch();
    return 0;
}
