// Fuzz target: any bytes as settings.ini give a record with terminated fields and values in range.
#include "files/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Settings s = parseSettings(std::string(reinterpret_cast<const char*>(data), size));
    const bool terminated = std::memchr(s.name1, 0, sizeof s.name1) &&
                            std::memchr(s.name2, 0, sizeof s.name2) &&
                            std::memchr(s.levelPath, 0, sizeof s.levelPath);
    if (!terminated || s.image1 < 1 || s.image1 > 3 || s.image2 < 1 || s.image2 > 3 || s.fps < 1)
        std::abort();
    return 0;
}
