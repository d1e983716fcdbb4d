// Bounded whole-file reads for settings.ini and seznam.dat.
#include "startup/text_file.h"

#include <algorithm>
#include <cstdio>

std::optional<std::string> readTextFile(const char* path, size_t limit) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    while (text.size() < limit) {
        const size_t wanted = std::min(sizeof buffer, limit - text.size());
        const size_t got = std::fread(buffer, 1, wanted, file);
        text.append(buffer, got);
        if (got < wanted)
            break;
    }
    // A folder opens but fails its first read.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return text;
}
