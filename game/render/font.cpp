// Drawing text with the bitmap font, one glyph cell per byte.
#include "render/font.h"

#include <SDL.h>

#include <cstring>

SDL_Surface* introFont;
SDL_Surface* gameFont;

namespace {

constexpr int glyphsPerRow = 94;

// The letters of row 1, in cell order, as Windows-1250 bytes: the fifteen small Czech letters, then every
// other letter of the code page in code order, the capitals with their marks among them.
constexpr char secondRowLetters[] = "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xEF\xF2\xF3\x9D\xFA\xF9"
                                    "\x8A\x8C\x8D\x8E\x8F\x9C\x9F\xA3\xA5\xAA\xAF\xB3\xB5\xB9\xBA\xBC\xBE"
                                    "\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
                                    "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF\xE0\xE2"
                                    "\xE3\xE4\xE5\xE6\xE7\xEA\xEB\xEE\xF0\xF1\xF4\xF5\xF6\xFB\xFC\xFE";

// Copies one glyph cell of the font to the destination, clipped there.
void copyCell(SDL_Surface* destination, SDL_Surface* font, int cell, int row, int x, int y) {
    const int width = font->w / glyphsPerRow;
    const int height = font->h / 2;
    SDL_Rect source{static_cast<Sint16>(cell * font->w / glyphsPerRow), static_cast<Sint16>(row * height),
                    static_cast<Uint16>(width), static_cast<Uint16>(height)};
    SDL_Rect target{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
    SDL_BlitSurface(font, &source, destination, &target);
}

} // namespace

int textWidth(const SDL_Surface* font, const char* text) {
    return font && text ? font->w / glyphsPerRow * static_cast<int>(std::strlen(text)) : 0;
}

void drawText(SDL_Surface* destination, SDL_Surface* font, int x, int y, const char* text, int flags) {
    if (!destination || !font || !text)
        return;
    const int length = static_cast<int>(std::strlen(text));
    if (flags & centreVertically)
        y -= font->h / 4;
    if (flags & centreHorizontally)
        x -= font->w * length / (2 * glyphsPerRow);
    const int width = font->w / glyphsPerRow;
    const int height = font->h / 2;
    const bool keyed = (font->flags & SDL_SRCCOLORKEY) != 0;
    for (int i = 0; i < length; ++i, x += width) {
        // Cells wholly off the destination would be clipped away; skipping them keeps SDL's
        // 16-bit rectangles from overflowing on absurd positions.
        if (x >= destination->w)
            break;
        if (x + width <= 0)
            continue;
        const auto byte = static_cast<unsigned char>(text[i]);
        const char* letter = byte >= 128 ? std::strchr(secondRowLetters, text[i]) : nullptr;
        if (byte <= ' ') {
            if (!keyed) {
                SDL_Rect blank{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                               static_cast<Uint16>(height)};
                SDL_FillRect(destination, &blank, 0);
            }
        } else if (letter) {
            copyCell(destination, font, static_cast<int>(letter - secondRowLetters), 1, x, y);
        } else if (byte <= '~') {
            copyCell(destination, font, byte - '!', 0, x, y);
        }
        // Bytes 127..255 without a glyph leave their cell as it is.
    }
}
