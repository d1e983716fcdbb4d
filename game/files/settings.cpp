// Reading settings.ini: keys found anywhere in a line, values at fixed offsets, later lines win.
#include "files/settings.h"

#include "files/file_read.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Settings settings;

namespace {

constexpr int32_t defaultFps = 60; // the launcher's own default

bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Copies text into a fixed field, cut so that the terminating zero always fits.
template <size_t N> void copyField(const std::string& text, char (&field)[N]) {
    const size_t length = std::min(text.size(), N - 1);
    text.copy(field, length);
    field[length] = '\0';
}

// The first word at `offset` becomes the name; a line without one keeps the old name.
template <size_t N> void readName(const std::string& line, size_t offset, char (&name)[N]) {
    size_t start = offset;
    while (start < line.size() && isBlank(line[start]))
        ++start;
    size_t end = start;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    if (end > start)
        copyField(line.substr(start, end - start), name);
}

// A signed decimal number at `offset`, after white space; a line without one keeps the old value.
void readNumber(const std::string& line, size_t offset, int32_t& value) {
    if (offset >= line.size())
        return;
    const char* start = line.c_str() + offset;
    char* end = nullptr;
    const long number = std::strtol(start, &end, 10);
    if (end != start)
        value = static_cast<int32_t>(std::clamp<long>(number, INT32_MIN, INT32_MAX));
}

bool has(const std::string& line, const char* key) {
    return line.find(key) != std::string::npos;
}

struct NumberKey {
    const char* key;
    int32_t Settings::*field;
};

// Tested after the names and the level, in this order.
const NumberKey numberKeys[] = {
    {"Image1 ", &Settings::image1},     {"Image2 ", &Settings::image2},   {"Zarbo ", &Settings::killLimit},
    {"FPS ", &Settings::fps},           {"Sounds ", &Settings::soundsOn}, {"Windowed ", &Settings::windowed},
    {"Language ", &Settings::language},
};

// Every key found in the line is applied, in a fixed order; a value is always read at the offset
// of its key's length from the start of the line, wherever the key was found.
void applyLine(Settings& s, std::string line) {
    if (has(line, "Name1 "))
        readName(line, 6, s.name1);
    if (has(line, "Name2 "))
        readName(line, 6, s.name2);
    if (has(line, "Level ")) {
        // The line loses its last character, normally its line end; later keys see the shorter line.
        line.pop_back();
        copyField(line.size() > 6 ? line.substr(6) : std::string(), s.levelPath);
    }
    for (const NumberKey& number : numberKeys)
        if (has(line, number.key))
            readNumber(line, std::strlen(number.key), s.*number.field);
}

} // namespace

Settings parseSettings(const std::string& text) {
    Settings s{};
    size_t start = 0;
    while (start < text.size()) {
        const size_t lineFeed = text.find('\n', start);
        const size_t end = lineFeed == std::string::npos ? text.size() : lineFeed + 1;
        std::string line = text.substr(start, end - start);
        // A CR LF pair is one line end, whatever system wrote the file.
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0)
            line.erase(line.size() - 2, 1);
        applyLine(s, line);
        start = end;
    }
    // Only a hand-edited file holds these: keep every fighter visible and the pacing finite and bounded.
    s.image1 = std::clamp(s.image1, 1, 3);
    s.image2 = std::clamp(s.image2, 1, 3);
    if (s.fps < 1)
        s.fps = defaultFps;
    s.fps = std::min(s.fps, fastestFps);
    return s;
}

void readSettings() {
    const std::optional<std::string> text = readFileStart("settings.ini");
    if (!text) {
        std::fputs("\nsettings.ini wasn't found", stderr);
        std::exit(0);
    }
    settings = parseSettings(*text);
}
