// SDL start-up: video mode, caption and audio device; the exits for failures and quit requests.
#include "platform/video.h"

#include "files/settings.h"
#include "platform/assets.h"
#include "platform/scaling.h"
#include "render/blit.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <bitset>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// SDL's drivers that draw into memory only; the tests ask for "dummy" by name.
bool drawsNowhere(const char* driver) {
    return std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

// Without a display SDL quietly starts a driver that shows nothing, and nobody could see or stop
// the game: unless that driver was chosen on purpose, it is a failed start.
void requireScreen() {
    char driver[32] = "";
    if (std::getenv("SDL_VIDEODRIVER") || !SDL_VideoDriverName(driver, sizeof driver) ||
        !drawsNowhere(driver))
        return;
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        SDL_SetError("no display to show the game on: display %s cannot be opened", display);
    else
        SDL_SetError("no display to show the game on: DISPLAY is not set");
    fatalSdlError();
}

// The keys of a window request whose releases are still to come: they are passed over too.
std::bitset<SDLK_LAST> releasesTaken;

} // namespace

void fatalSdlError() {
    std::fprintf(stderr, "Problem: %s\n", SDL_GetError());
    std::exit(1);
}

void startVideo() {
    askSharpScaling();
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        fatalSdlError();
    std::atexit(SDL_Quit);
    requireScreen();
    SDL_WM_SetCaption("Zarbo Deatmatch - Koloredina ulevy zaludku, Zarbo vas zbavy nudy", nullptr);
    Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
    if (settings.windowed == 0)
        flags |= SDL_FULLSCREEN;
    else
        askWindowScale();
    images[displaySlot] = SDL_SetVideoMode(screenWidth, screenHeight, 16, flags);
    if (!images[displaySlot])
        fatalSdlError();
}

void openAudio() {
    // Audio starts on its own, so that a driver that cannot start leaves the game playing in silence.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(22050, AUDIO_U8, 1, 1024) < 0)
        settings.soundsOn = 0;
}

bool takeWindowRequest(const SDL_Event& event, bool f11Free) {
    if (event.type == SDL_QUIT)
        std::exit(0);
    // A window uncovered, resized or switched to full screen shows the picture again, also in a loop
    // that draws nothing new while it waits for a key. The event still counts in play as ever.
    if (event.type == SDL_VIDEOEXPOSE) {
        if (images[displaySlot])
            SDL_Flip(images[displaySlot]);
        return false;
    }
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return false;
    const SDLKey key = event.key.keysym.sym;
    if (event.type == SDL_KEYUP) {
        const bool taken = key < SDLK_LAST && releasesTaken.test(key);
        if (taken)
            releasesTaken.reset(key);
        return taken;
    }
    const SDLMod held = event.key.keysym.mod;
    const bool altEnter = key == SDLK_RETURN && (held & KMOD_ALT) != 0;
    if (!altEnter && (key != SDLK_F11 || !f11Free))
        return false;
    if (images[displaySlot])
        SDL_WM_ToggleFullScreen(images[displaySlot]);
    releasesTaken.set(key);
    if (held & KMOD_LALT)
        releasesTaken.set(SDLK_LALT);
    if (held & KMOD_RALT)
        releasesTaken.set(SDLK_RALT);
    return true;
}
