// Copying tiles, sprite frames and whole pictures onto the screen surface.
#pragma once

struct SDL_Surface;

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;
constexpr int tileSize = 20;

// Copies 20 x 20 tile `index` of a tile sheet (8 tiles a row) with its top-left corner at (x, y).
void drawTile(int x, int y, SDL_Surface* sheet, int index);

// Whether drawTile covers its whole 20 x 20 square with tile `index`: an opaque sheet holding the
// whole tile.
bool tileIsOpaque(const SDL_Surface* sheet, int index);

// Copies frame `frame` of a sprite sheet of square frames (side = width / 8, 8 a row) to (x, y).
void drawSprite(int x, int y, SDL_Surface* sheet, int frame);

// Copies the w x h rectangle at (sourceX, sourceY) of an image to the screen at (x, y).
void drawRegion(int x, int y, SDL_Surface* image, int sourceX, int sourceY, int w, int h);

// Copies a whole image to the screen at (x, y).
void drawImage(int x, int y, SDL_Surface* image);

// Fills a rectangle of the screen with black.
void fillBlack(int x, int y, int w, int h);
