// The Controls page's texts in Czech and in English.
#pragma once

struct KeyWords;

struct ControlsTexts {
    const char* page;
    const char* keyboard;
    const char* pad;
    const char* actions[4]; // left, right, jump, fire
    const char* defaultKeys;
    const char* keyCheck;
    const char* hint;
    const char* pressKey;   // %1 the player's number, %2 the action
    const char* taken;      // %1 the key, %2 the player's number, %3 the action
    const char* unknownKey; // a key the game cannot tell
    const char* checking;   // while the keyboard check runs
    const char* noPad;
    const char* notConnected; // %1 the pad's name
    const char* unusedLines;  // %1 the numbers of the lines of options.ini the game does not use
    const char* unreadable;   // %1 why options.ini cannot be read
    const KeyWords* keyWords;
};

extern const ControlsTexts czechControlsTexts;
extern const ControlsTexts englishControlsTexts;
