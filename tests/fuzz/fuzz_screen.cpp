// The dummy-driver screen of the fuzz targets.
#include "fuzz_screen.h"

#include "platform/assets.h"

#include <SDL.h>

#include <cstdlib>

void openFuzzScreen() {
    if (images[displaySlot])
        return;
    // SDL reads the driver name when its video starts, so this has to be set before SDL_Init.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
        !(images[displaySlot] = SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE)))
        std::abort();
}
