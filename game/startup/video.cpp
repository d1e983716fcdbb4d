// SDL start-up: video mode, caption and audio device.
#include "startup/video.h"

#include "render/blit.h"
#include "startup/assets.h"
#include "startup/settings.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

// Brings SDL up with two failure rules: without video the program ends, without an audio device it
// plays on silent. startVideo goes first, as it initialises the audio subsystem that openAudio
// uses.
void fatalSdlError() {
    std::fprintf(stderr, "Problem: %s\n", SDL_GetError());
    std::exit(1);
}

void startVideo() {
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0)
        fatalSdlError();
    // Registered before the mode is set, so a failure there still shuts SDL down on exit.
    std::atexit(SDL_Quit);
    SDL_WM_SetCaption("Zarbo Deatmatch - Koloredina ulevy zaludku, Zarbo vas zbavy nudy", nullptr);
    Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
    if (settings.windowed == 0)
        flags |= SDL_FULLSCREEN;
    images[displaySlot] = SDL_SetVideoMode(screenWidth, screenHeight, 16, flags);
    if (!images[displaySlot])
        fatalSdlError();
}

void openAudio() {
    if (Mix_OpenAudio(22050, AUDIO_U8, 1, 1024) < 0)
        settings.soundsOn = 0;
}
