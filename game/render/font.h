// The bitmap font: 94 ASCII glyphs in row 0 and the letters of Windows-1250 in row 1 of one image.
#pragma once

struct SDL_Surface;

// The one font image loaded twice: opaque for the intro, with its background keyed out for the rest.
extern SDL_Surface* introFont;
extern SDL_Surface* gameFont;

enum TextFlags {
    centreVertically = 1,
    centreHorizontally = 2,
};

// How wide the string is drawn: one glyph's width a byte; 0 without a font.
int textWidth(const SDL_Surface* font, const char* text);

// Draws a Windows-1250 string; flags 1 and 2 centre it on (x, y) vertically and horizontally.
void drawText(SDL_Surface* destination, SDL_Surface* font, int x, int y, const char* text, int flags);
