// The image and sound slot tables and their loader, driven by the asset list seznam.dat.
#pragma once

struct SDL_Surface;
struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

constexpr int imageSlotCount = 257;
constexpr int displaySlot = 256; // the screen itself; everything is drawn onto it
constexpr int soundSlotCount = 18;
constexpr int musicSlot = 16; // the level music, loaded for the mixer's music playback

// Image slots by use.
enum ImageSlot {
    wallSheet = 0,
    itemSheet = 1,
    fighterSheet = 3,
    weaponSheet = 4,
    blastSheet = 5,
    upperIntroPicture = 13,
    lowerIntroPicture = 14,
    statusBackground = 15,
    healthBarPicture = 16,
    titlePicture = 17,
};

extern SDL_Surface* images[imageSlotCount];
extern Mix_Chunk* sounds[soundSlotCount];
extern Mix_Music* levelMusic;

// Loads an image with colour-key mode 0 (opaque), 1 (key from the first pixel byte) or 2
// (key from the first four pixel bytes) in the display's format; null when it cannot be loaded.
SDL_Surface* loadImage(const char* path, int mode);

// Fills the image slots, and the sound slots when sounds are on, from seznam.dat.
void loadAssets();

// Frees every image slot below the display slot, every sound slot and the level music, leaving them empty.
void freeLoadedAssets();
