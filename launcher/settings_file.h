// settings.ini as the launcher writes it: ten CR LF lines; and the launcher's way of putting any file it
// writes (settings.ini, options.ini) in place whole wherever the folder allows.
#pragma once

#include "startup/file_read.h"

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

// Writes `bytes` as folder/settings.ini through replaceFile.
int replaceSettingsFile(const std::string& folder, const std::string& bytes);

// Writes `bytes` as the file at `path`, or as the file it links to. A file that exists keeps its mode,
// and one this user may not write is refused and left untouched, as is anything but a regular file. Where the
// file's folder may be written, a flushed temporary file is renamed over it, so a failed write leaves the
// previous file whole; where only the file may be written, it is overwritten in place. Returns 0, or the
// errno of the failure.
int replaceFile(const std::string& path, const std::string& bytes);
