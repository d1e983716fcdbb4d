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

// Fills `settings` from settings.ini in the current directory; ends the program when it is missing.
void readSettings();

// Reads the text of a settings file into a fresh record.
Settings parseSettings(const std::string& text);
