// The yardstick for start-up measurements: opens the game's window the way the game does, shows one
// plain colour and keeps flipping every 10 ms until asked to quit or its time (seconds, argument) is up.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const Uint32 seconds = argc > 1 ? static_cast<Uint32>(std::strtoul(argv[1], nullptr, 10)) : 5;
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "Problem: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* screen = SDL_SetVideoMode(640, 480, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    if (!screen) {
        std::fprintf(stderr, "Problem: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // Pure magenta: unlike black or the empty root window, nothing else on a fresh display shows it.
    const Uint32 colour = SDL_MapRGB(screen->format, 255, 0, 255);
    const Uint32 end = SDL_GetTicks() + 1000 * seconds;
    bool quit = false;
    while (!quit && SDL_GetTicks() < end) {
        // Both buffers of the double-buffered screen get the colour.
        SDL_FillRect(screen, nullptr, colour);
        SDL_Flip(screen);
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT ||
                   (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
        SDL_Delay(10);
    }
    SDL_Quit();
    return 0;
}
