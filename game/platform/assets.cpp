// Loading the pictures and sounds the asset list names into their slots.
#include "platform/assets.h"

#include "files/asset_list.h"
#include "files/file_read.h"
#include "files/picture_header.h"
#include "files/settings.h"
#include "files/wave_header.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>
#include <string>

SDL_Surface* images[imageSlotCount];
Mix_Chunk* sounds[soundSlotCount];
Mix_Music* levelMusic;

namespace {

// The level music streams from its file's bytes, which therefore live as long as the music.
std::string musicBytes;
SDL_RWops* musicSource;

// Far above any picture of the largest size the game takes, or any sound of the longest length.
constexpr size_t assetFileLimit = size_t{64} << 20;

const uint8_t* bytesOf(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// Decodes a picture with the one decoder its signature names, so that no other decoder of SDL_image
// ever sees the game's files; anything the header reader does not know, or finds too big, is refused
// before decoding, with the reason in SDL's error text.
SDL_Surface* decodePicture(const char* path) {
    const WholeFile file = readWholeFile(path, assetFileLimit);
    if (!file.bytes) {
        SDL_SetError("%s", file.fault);
        return nullptr;
    }
    const PictureHeader header = readPictureHeader(bytesOf(*file.bytes), file.bytes->size());
    if (header.format == PictureFormat::unknown) {
        SDL_SetError("it is not a PNG, GIF, BMP or TGA picture");
        return nullptr;
    }
    // SDL_image's GIF decoder writes through a null pointer for an image of 0 x N pixels; and with no
    // pixel to take a colour key from, or to draw, no such picture is any use.
    if (header.width == 0 || header.height == 0) {
        SDL_SetError("it has no pixels");
        return nullptr;
    }
    if (header.width > largestPictureSide || header.height > largestPictureSide) {
        SDL_SetError("%u x %u pixels is more than %u x %u", unsigned{header.width}, unsigned{header.height},
                     unsigned{largestPictureSide}, unsigned{largestPictureSide});
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(file.bytes->data(), static_cast<int>(file.bytes->size()));
    SDL_Surface* picture = nullptr;
    switch (header.format) {
    case PictureFormat::png:
        picture = IMG_LoadPNG_RW(source);
        break;
    case PictureFormat::gif:
        picture = IMG_LoadGIF_RW(source);
        break;
    case PictureFormat::bmp:
        picture = IMG_LoadBMP_RW(source);
        break;
    case PictureFormat::tga:
        picture = IMG_LoadTGA_RW(source);
        break;
    case PictureFormat::unknown:
        break;
    }
    SDL_RWclose(source);
    return picture;
}

// A sound file's bytes when it is a well-formed WAVE file that is not too long to convert; nothing otherwise.
std::optional<std::string> readSoundFile(const char* path) {
    WholeFile file = readWholeFile(path, assetFileLimit);
    if (!file.bytes)
        return std::nullopt;
    const WaveHeader wave = readWaveHeader(bytesOf(*file.bytes), file.bytes->size());
    if (wave.fault || wave.seconds > longestSoundSeconds)
        return std::nullopt;
    return std::move(file.bytes);
}

void setColourKey(SDL_Surface* image, int mode) {
    if (mode != 1 && mode != 2)
        return;
    if (SDL_LockSurface(image) != 0)
        return;
    const auto* pixels = static_cast<const Uint8*>(image->pixels);
    Uint32 key = pixels[0];
    // SDL pads every pixel row to four bytes, so even a one-pixel image holds a whole word.
    if (mode == 2 && image->pitch * image->h >= 4) {
        Uint32 word = 0;
        std::memcpy(&word, pixels, sizeof word);
        key = SDL_SwapLE32(word);
    }
    SDL_UnlockSurface(image);
    SDL_SetColorKey(image, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
}

void closeMusicSource() {
    if (musicSource)
        SDL_RWclose(musicSource);
    musicSource = nullptr;
    musicBytes.clear();
    musicBytes.shrink_to_fit();
}

void loadSound(int slot, const std::string& path) {
    std::optional<std::string> bytes = readSoundFile(path.c_str());
    bool loaded = false;
    if (bytes && slot == musicSlot) {
        // Music only as WAVE, and the source is closed here rather than by the mixer, which would close it
        // a second time when the music fails to load.
        musicBytes = std::move(*bytes);
        musicSource = SDL_RWFromConstMem(musicBytes.data(), static_cast<int>(musicBytes.size()));
        levelMusic = Mix_LoadMUSType_RW(musicSource, MUS_WAV, 0);
        loaded = levelMusic != nullptr;
        if (!loaded)
            closeMusicSource();
    } else if (bytes) {
        sounds[slot] = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
        loaded = sounds[slot] != nullptr;
    }
    if (!loaded)
        std::fprintf(stderr, "zvuk %s nenalezen", path.c_str());
}

} // namespace

SDL_Surface* loadImage(const char* path, int mode) {
    SDL_Surface* loaded = decodePicture(path);
    if (!loaded) {
        std::fprintf(stderr, "Couldn't load image %s: %s\n", path, SDL_GetError());
        return nullptr;
    }
    setColourKey(loaded, mode);
    SDL_Surface* converted = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    return converted;
}

void loadAssets() {
    const std::optional<std::string> text = readFileStart("seznam.dat");
    if (!text) {
        std::fputs("Nebyl nalezen seznam.dat", stderr);
        return;
    }
    const AssetList list = readAssetList(*text, displaySlot, soundSlotCount);
    for (size_t slot = 0; slot < list.images.size(); ++slot) {
        const AssetLine& line = list.images[slot];
        if (line.path.empty())
            continue;
        images[slot] = loadImage(line.path.c_str(), line.mode);
        if (!images[slot])
            std::fprintf(stderr, "obrazek %s nenalezen", line.path.c_str());
    }
    if (!settings.soundsOn)
        return;
    for (size_t slot = 0; slot < list.sounds.size(); ++slot)
        if (!list.sounds[slot].path.empty())
            loadSound(static_cast<int>(slot), list.sounds[slot].path);
}

void freeLoadedAssets() {
    for (int slot = 0; slot < displaySlot; ++slot) {
        SDL_FreeSurface(images[slot]);
        images[slot] = nullptr;
    }
    for (Mix_Chunk*& sound : sounds) {
        Mix_FreeChunk(sound);
        sound = nullptr;
    }
    Mix_FreeMusic(levelMusic);
    levelMusic = nullptr;
    closeMusicSource();
}
