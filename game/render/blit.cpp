// Blits onto the display slot; every routine draws nothing for an empty image slot.
#include "render/blit.h"

#include "platform/assets.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// Whether the copy below draws what SDL's blit would: a picture in the screen's own 16-bit format,
// without surface alpha, drawn onto another surface. The loader converts every picture to that format.
bool sharesScreenFormat(const SDL_Surface* image, const SDL_Surface* screen) {
    const SDL_PixelFormat* from = image->format;
    const SDL_PixelFormat* to = screen->format;
    return image != screen && !(image->flags & SDL_SRCALPHA) && from->BitsPerPixel == 16 &&
           to->BitsPerPixel == 16 && from->Rmask == to->Rmask && from->Gmask == to->Gmask &&
           from->Bmask == to->Bmask;
}

// Clips one axis of a copy, the way SDL clips a blit: the span of `length` pixels from `from` in the
// picture to `at` on the screen, first to the picture's extent, then to the screen's clip span.
void clipAxis(int& from, int& at, int& length, int extent, int clipStart, int clipLength) {
    if (from < 0) {
        length += from;
        at -= from;
        from = 0;
    }
    length = std::min(length, extent - from);
    if (at < clipStart) {
        length -= clipStart - at;
        from += clipStart - at;
        at = clipStart;
    }
    length = std::min(length, clipStart + clipLength - at);
}

// Copies a row of pixels, all of them or all but the key. The picture and the screen never share
// memory, which lets the compiler copy several pixels at a time.
inline void copyRow(Uint16* __restrict to, const Uint16* __restrict from, int w, bool keyed, Uint16 key) {
    if (!keyed) {
        std::memcpy(to, from, w * sizeof *to);
        return;
    }
    for (int i = 0; i < w; ++i)
        to[i] = from[i] == key ? to[i] : from[i];
}

// Copies the source rectangle to (x, y), leaving out the colour key of a keyed picture, clipped as SDL
// clips a blit. On a 20 x 20 tile SDL's blit spends most of its time choosing and setting up a copy
// that suits any pair of formats, and its keyed copy goes one pixel at a time; together they were most
// of a busy frame's work.
void copyInScreenFormat(SDL_Surface* image, SDL_Rect source, SDL_Surface* screen, int x, int y) {
    int sourceX = source.x;
    int sourceY = source.y;
    int w = source.w;
    int h = source.h;
    const SDL_Rect& clip = screen->clip_rect;
    clipAxis(sourceX, x, w, image->w, clip.x, clip.w);
    clipAxis(sourceY, y, h, image->h, clip.y, clip.h);
    if (w <= 0 || h <= 0)
        return;
    if (SDL_MUSTLOCK(image) && SDL_LockSurface(image) != 0)
        return;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) {
        if (SDL_MUSTLOCK(image))
            SDL_UnlockSurface(image);
        return;
    }
    const auto* from = static_cast<const Uint8*>(image->pixels) + sourceY * image->pitch + sourceX * 2;
    auto* to = static_cast<Uint8*>(screen->pixels) + y * screen->pitch + x * 2;
    const bool keyed = image->flags & SDL_SRCCOLORKEY;
    const auto key = static_cast<Uint16>(image->format->colorkey);
    for (int row = 0; row < h; ++row, from += image->pitch, to += screen->pitch) {
        auto* toRow = reinterpret_cast<Uint16*>(to);
        const auto* fromRow = reinterpret_cast<const Uint16*>(from);
        // Most copies are whole 20-pixel tiles and frames; with the width fixed the compiler copies a
        // row in a few vector steps without a loop or a call.
        if (w == tileSize)
            copyRow(toRow, fromRow, tileSize, keyed, key);
        else
            copyRow(toRow, fromRow, w, keyed, key);
    }
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    if (SDL_MUSTLOCK(image))
        SDL_UnlockSurface(image);
}

} // namespace

void drawRegion(int x, int y, SDL_Surface* image, int sourceX, int sourceY, int w, int h) {
    SDL_Surface* screen = images[displaySlot];
    if (!image || !screen || w <= 0 || h <= 0)
        return;
    // A square wholly off the screen costs nothing, and SDL's 16-bit rectangles never overflow.
    if (x >= screen->w || y >= screen->h || x + w <= 0 || y + h <= 0)
        return;
    SDL_Rect source{static_cast<Sint16>(sourceX), static_cast<Sint16>(sourceY), static_cast<Uint16>(w),
                    static_cast<Uint16>(h)};
    if (sharesScreenFormat(image, screen)) {
        copyInScreenFormat(image, source, screen, x, y);
        return;
    }
    SDL_Rect target{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(image, &source, screen, &target);
}

void drawTile(int x, int y, SDL_Surface* sheet, int index) {
    if (!sheet || index < 0 || index > sheet->h * 8 / tileSize)
        return;
    drawRegion(x, y, sheet, tileSize * (index % 8), tileSize * (index / 8), tileSize, tileSize);
}

bool tileIsOpaque(const SDL_Surface* sheet, int index) {
    return sheet && index >= 0 && !(sheet->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) &&
           (index % 8 + 1) * tileSize <= sheet->w && (index / 8 + 1) * tileSize <= sheet->h;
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
    // SDL's fill writes with stores that bypass the cache, so every copy onto the screen after it had
    // to fetch the screen from memory again. Zero bytes are black in every screen format.
    const SDL_Rect& clip = screen->clip_rect;
    const int left = std::max(x, int{clip.x});
    const int right = std::min(x + w, clip.x + clip.w);
    const int top = std::max(y, int{clip.y});
    const int bottom = std::min(y + h, clip.y + clip.h);
    if (left >= right || top >= bottom)
        return;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0)
        return;
    const int bytes = screen->format->BytesPerPixel;
    auto* row = static_cast<Uint8*>(screen->pixels) + top * screen->pitch + left * bytes;
    for (int line = top; line < bottom; ++line, row += screen->pitch)
        std::memset(row, 0, (right - left) * bytes);
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
}
