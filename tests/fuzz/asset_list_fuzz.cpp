// Fuzz target: any bytes as seznam.dat, loaded in a scratch folder that holds nothing else.
#include "fuzz_screen.h"
#include "startup/assets.h"
#include "startup/settings.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// A scratch folder as the current directory, and the screen the loader converts pictures for.
bool prepare() {
    openFuzzScreen();
    char folder[] = "/tmp/zarbo-fuzz-assets-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
        std::abort();
    return true;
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
    freeLoadedAssets();
    return 0;
}
