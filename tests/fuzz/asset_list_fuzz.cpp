// Fuzz target: any bytes as seznam.dat, loaded in a scratch folder that holds nothing else.
#include "files/settings.h"
#include "fuzz_screen.h"
#include "platform/assets.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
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
    // Only names inside the scratch folder, so that no input reaches a device or another file: every
    // slash becomes an underscore, which keeps the shipped list's lines as names of missing files.
    std::string list(reinterpret_cast<const char*>(data), size);
    std::replace(list.begin(), list.end(), '/', '_');
    std::FILE* file = std::fopen("seznam.dat", "wb");
    std::fwrite(list.data(), 1, list.size(), file);
    std::fclose(file);
    settings.soundsOn = 1;
    loadAssets();
    if (images[displaySlot]->w != 640)
        std::abort();
    freeLoadedAssets();
    return 0;
}
