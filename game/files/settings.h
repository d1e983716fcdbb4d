// The settings record the launcher hands over in settings.ini, and its reader.
#pragma once

#include <cstdint>
#include <string>

struct Settings {
    char name1[30];
    char name2[30];
    char levelPath[256];
    int32_t image1;
    int32_t image2;
    int32_t killLimit;
    int32_t fps;
    int32_t soundsOn;
    int32_t windowed;
    int32_t language;
};

extern Settings settings;

// The highest frame-rate limit the game takes: from 1001 on a frame waits 0 ms (1000 / fps), so every
// higher limit in a hand-edited file paces the same, and a rate times a replay's speed or a reaction
// time in milliseconds stays far inside 32 bits.
constexpr int32_t fastestFps = 1001;

// Fills `settings` from settings.ini in the current directory; ends the program when it is missing.
void readSettings();

// Reads the text of a settings file into a fresh record.
Settings parseSettings(const std::string& text);
