// Sharp, whole-factor scaling of the game's picture, asked of SDL's 1.2 layer through its environment.
#include "platform/scaling.h"

#include "files/options.h"
#include "render/blit.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Room a desktop keeps beside a window: a panel or dock, the title bar and the borders.
constexpr int desktopMargin = 100;

} // namespace

int windowScale(int desktopWidth, int desktopHeight, int chosen) {
    const int across = (desktopWidth - desktopMargin) / screenWidth;
    const int down = (desktopHeight - desktopMargin) / screenHeight;
    const int fits = std::max(1, std::min(across, down));
    return chosen > 0 ? std::min(chosen, fits) : fits;
}

void askSharpScaling() {
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
}

void askWindowScale() {
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    char factor[16];
    std::snprintf(factor, sizeof factor, "%d",
                  desktop ? windowScale(desktop->current_w, desktop->current_h, options.windowScale) : 1);
    setenv("SDL12COMPAT_WINDOW_SCALING", factor, 0);
}
