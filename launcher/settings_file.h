// settings.ini as the launcher writes it: ten CR LF lines, put in place whole or not at all.
#pragma once

#include <string>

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

// Replaces folder/settings.ini with `bytes` through a flushed temporary file in the same folder that is
// renamed over it, so a failed write leaves the previous file whole. A file this user may not write is
// refused and left untouched. Returns 0, or the errno of the failure.
int replaceSettingsFile(const std::string& folder, const std::string& bytes);
