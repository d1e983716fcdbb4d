// The launcher's texts in Czech and in English, and our own words for why a file cannot be written.
#pragma once

// Every text of the dialog that changes with the language.
struct LanguageTexts {
    const char* player1;
    const char* player2;
    const char* gamePage;
    const char* optionsPage;
    const char* start;
    const char* konec;
    const char* sounds;
    const char* windowed;
    const char* killLimit;
    const char* fps;
    const char* noLevel;
    const char* cannotRun;
    const char* gameRunning;
    const char* logLost;     // %1 the output files the running game cannot write
    const char* cannotWrite; // %1 the file, %2 the reason
    const char* permission;  // the reasons we word ourselves
    const char* readOnlyDisk;
    const char* diskFull;
    const char* fileTooLarge;
    const char* isFolder;
    const char* notRegular; // a device, a FIFO or a socket
    const char* linkLoop;   // links that lead round to themselves
    const char* unread;     // a file that could not be read, so writing it would lose what it holds
    const char* readPermission; // why a file cannot be read
    const char* noFolder;
    const char* nameNotWindows1250; // %1 the name
    const char* levelLineBreak;
    const char* levelTooLong; // %1 the path's length in bytes, %2 the most the game holds
    const char* person;       // who steers a player, and the computer's three levels
    const char* computer;
    const char* easy;
    const char* normal;
    const char* hard;
    const char* soundVolume; // followed by the per cent
    const char* musicVolume;
    const char* largestWindow; // the window size that fits the desktop best
    const char* windowSize;    // what the window size box chooses
};

extern const LanguageTexts czechTexts;
extern const LanguageTexts englishTexts;

// Our words for the common causes of a failed write (`error` a fault of writeWholeFile), or null for any
// other cause, which only the system can word.
const char* writeErrorWords(const LanguageTexts& texts, int error);
