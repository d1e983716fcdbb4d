// settings.ini as the launcher writes it: ten CR LF lines, put in place whole by the careful writer.
#pragma once

#include <string>

// The game keeps the level's path in a field of 256 bytes with the zero that ends it.
constexpr int longestLevelPath = 255;

// The dialog's choices, the texts already in the bytes the game reads.
struct SettingsValues {
    std::string name1; // Windows-1250
    int image1;
    std::string name2; // Windows-1250
    int image2;
    std::string levelPath; // the file system's own bytes
    int killLimit;
    int fps;
    bool soundsOn;
    bool windowed;
    int language; // 0 Czech, 1 English
};

// The ten lines in the order the game expects, each ended by CR LF.
std::string formatSettings(const SettingsValues& values);

// Writes `bytes` as folder/settings.ini, replacing the file there (see WriteRule::replace). Returns 0,
// or the fault of writeWholeFile.
int replaceSettingsFile(const std::string& folder, const std::string& bytes);
