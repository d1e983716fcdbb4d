// Fuzz target: any bytes as seznam.dat, loaded in a scratch folder that holds nothing else.
#include "startup/assets.h"
#include "startup/settings.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// The screen the loader converts pictures for, and a scratch folder as the current directory.
bool prepare() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 ||
        !(images[displaySlot] = SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE)))
        std::abort();
    char folder[] = "/tmp/zarbo-fuzz-assets-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        std::abort();
    return true;
}

void freeAssets() {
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = prepare();
    (void)ready;
    // Only names inside the scratch folder, so that no input reaches a device or another file.
    for (size_t i = 0; i < size; ++i)
        if (data[i] == '/')
            return 0;
    std::FILE* list = std::fopen("seznam.dat", "wb");
    std::fwrite(data, 1, size, list);
    std::fclose(list);
    settings.soundsOn = 1;
    loadAssets();
    if (images[displaySlot]->w != 640)
        std::abort();
    freeAssets();
    return 0;
}
