// Loading the asset list: image lines, then sound lines, between lines that begin with "#".
#include "startup/assets.h"

#include "startup/settings.h"
#include "startup/text_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

SDL_Surface* images[imageSlotCount];
Mix_Chunk* sounds[soundSlotCount];
Mix_Music* levelMusic;

namespace {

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

// One line of the list, without its line end; a CR LF pair counts as one line end.
bool readLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool isSectionMark(const std::string& line) {
    return !line.empty() && line[0] == '#';
}

// An empty line or one that begins with a space keeps its slot empty.
bool reservesSlot(const std::string& line) {
    return line.empty() || line[0] == ' ';
}

void loadSound(int slot, const std::string& path) {
    bool loaded;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        // A folder opens like a file but holds no sound; the mixer's music loader would also lose the
        // handle it opened for it. It counts as missing.
        loaded = false;
    } else if (slot == musicSlot) {
        levelMusic = Mix_LoadMUS(path.c_str());
        loaded = levelMusic != nullptr;
    } else {
        sounds[slot] = Mix_LoadWAV(path.c_str());
        loaded = sounds[slot] != nullptr;
    }
    if (!loaded)
        std::fprintf(stderr, "zvuk %s nenalezen", path.c_str());
}

} // namespace

SDL_Surface* loadImage(const char* path, int mode) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) {
        std::fprintf(stderr, "Couldn't load image %s: %s\n", path, IMG_GetError());
        return nullptr;
    }
    // SDL_image accepts pictures of 0 x N pixels; with no pixel to take a colour key from, or to draw,
    // such a picture counts as missing.
    if (loaded->w == 0 || loaded->h == 0) {
        std::fprintf(stderr, "Couldn't load image %s: it has no pixels\n", path);
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    setColourKey(loaded, mode);
    SDL_Surface* converted = SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    return converted;
}

void loadAssets() {
    const std::optional<std::string> text = readTextFile("seznam.dat");
    if (!text) {
        std::fputs("Nebyl nalezen seznam.dat", stderr);
        return;
    }
    std::istringstream list(*text);
    std::string line;
    while (readLine(list, line) && !isSectionMark(line)) {
    }
    // Lines beyond the table are read and ignored, so a long list never writes past it.
    for (int slot = 0; readLine(list, line) && !isSectionMark(line); ++slot) {
        if (slot >= displaySlot || reservesSlot(line))
            continue;
        std::istringstream words(line);
        std::string path;
        int mode = 0;
        if (!(words >> path))
            continue;
        words >> mode;
        images[slot] = loadImage(path.c_str(), mode);
        if (!images[slot])
            std::fprintf(stderr, "obrazek %s nenalezen", path.c_str());
    }
    if (!settings.soundsOn)
        return;
    for (int slot = 0; readLine(list, line) && !isSectionMark(line); ++slot) {
        if (slot >= soundSlotCount || reservesSlot(line))
            continue;
        std::istringstream words(line);
        std::string path;
        if (words >> path)
            loadSound(slot, path);
    }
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
}
