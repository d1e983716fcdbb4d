// Blits onto the display slot; every routine draws nothing for an empty image slot.
#include "render/blit.h"

#include "startup/assets.h"

#include <SDL.h>

void drawRegion(int x, int y, SDL_Surface* image, int sourceX, int sourceY, int w, int h) {
    SDL_Surface* screen = images[displaySlot];
    if (!image || !screen || w <= 0 || h <= 0)
        return;
    // A square wholly off the screen costs nothing, and SDL's 16-bit rectangles never overflow.
    if (x >= screen->w || y >= screen->h || x + w <= 0 || y + h <= 0)
        return;
    SDL_Rect source{static_cast<Sint16>(sourceX), static_cast<Sint16>(sourceY), static_cast<Uint16>(w),
                    static_cast<Uint16>(h)};
    SDL_Rect target{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(image, &source, screen, &target);
}

void drawTile(int x, int y, SDL_Surface* sheet, int index) {
    if (!sheet || index < 0 || index > sheet->h * 8 / tileSize)
        return;
    drawRegion(x, y, sheet, tileSize * (index % 8), tileSize * (index / 8), tileSize, tileSize);
}

void drawSprite(int x, int y, SDL_Surface* sheet, int frame) {
    if (!sheet || frame < 0)
        return;
    const int side = sheet->w / 8;
    // Frames far beyond the sheet lie outside it and draw nothing.
    if (frame / 8 > sheet->h / (side > 0 ? side : 1))
        return;
    drawRegion(x, y, sheet, side * (frame % 8), side * (frame / 8), side, side);
}

void drawImage(int x, int y, SDL_Surface* image) {
    if (image)
        drawRegion(x, y, image, 0, 0, image->w, image->h);
}

void fillBlack(int x, int y, int w, int h) {
    SDL_Surface* screen = images[displaySlot];
    if (!screen || w <= 0 || h <= 0)
        return;
    SDL_Rect area{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                  static_cast<Uint16>(h)};
    SDL_FillRect(screen, &area, 0);
}
