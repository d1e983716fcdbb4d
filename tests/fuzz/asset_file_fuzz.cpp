// Fuzz target: any bytes as a picture, a sound or the level music, loaded the way the asset list loads them.
#include "files/picture_header.h"
#include "files/settings.h"
#include "files/wave_header.h"
#include "fuzz_screen.h"
#include "platform/assets.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// A scratch folder as the current directory, the screen pictures are converted for, and the mixer.
bool prepare() {
    openFuzzScreen();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(22050, AUDIO_U8, 1, 1024) != 0)
        std::abort();
    // Stopped at exit as the game does, so that the mixing thread is not left running while the
    // process ends.
    std::atexit(SDL_Quit);
    char folder[] = "/tmp/zarbo-fuzz-files-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        std::abort();
    return true;
}

void writeFile(const char* path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

} // namespace

// The first byte chooses the slot: a picture (with the colour-key mode of the second byte), an ordinary
// sound or the level music; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = prepare();
    (void)ready;
    if (size < 2)
        return 0;
    const uint8_t* file = data + 2;
    const size_t fileSize = size - 2;
    const WaveHeader wave = readWaveHeader(file, fileSize);
    if (!wave.fault && (wave.dataBytes > fileSize || !(wave.seconds > 0)))
        std::abort();
    writeFile("asset", file, fileSize);
    switch (data[0] % 3) {
    case 0: {
        SDL_Surface* picture = loadImage("asset", data[1] % 3);
        const PictureHeader header = readPictureHeader(file, fileSize);
        if (picture && (header.format == PictureFormat::unknown || picture->w > int{largestPictureSide} ||
                        picture->h > int{largestPictureSide}))
            std::abort();
        SDL_FreeSurface(picture);
        break;
    }
    case 1:
    case 2: {
        const std::string list = "#\n#\n" + std::string(data[0] % 3 == 2 ? musicSlot : 0, '\n') + "asset\n";
        writeFile("seznam.dat", reinterpret_cast<const uint8_t*>(list.data()), list.size());
        settings.soundsOn = 1;
        loadAssets();
        if ((sounds[0] || levelMusic) && wave.fault)
            std::abort();
        freeLoadedAssets();
        break;
    }
    }
    return 0;
}
