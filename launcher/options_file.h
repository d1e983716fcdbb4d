// options.ini beside settings.ini: read at start as the game will use it, and written again with the one
// careful writer, keeping the lines the game does not use.
#pragma once

#include "files/options_in_use.h"

#include <QString>

#include <string>

// options.ini as the launcher found it at start.
struct OptionsFile {
    OptionsInUse inUse; // what the game will use of it; the defaults when there is none
    std::string text;   // its bytes, "" when there is none
    int readFault = 0;  // 0, or why a file that is there could not be read (as readFault gives it)
};

// What writeOptionsFile gives for a file that could not be read at start although this user may write
// it: writing it would lose what it holds. Below the faults of writeWholeFile (files/file_faults.h).
constexpr int unreadFile = -3;

OptionsFile readOptionsFile(const QString& folder);

// Writes `chosen` over the file read at start as folder/options.ini (see WriteRule::replace), keeping its
// other lines. Choices that are all the defaults are not written when there is no file yet, so a player
// who never chose anything gets no new file. A file that was there but could not be read is never
// written: its fault is given back (unreadFile where reading was not allowed). Returns 0, or the errno
// of the failure.
int writeOptionsFile(const QString& folder, const OptionsFile& stored, const Options& chosen);
