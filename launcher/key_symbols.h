// The keys a player may choose: what the launcher hears from Qt turned into the key symbol the game reads.
#pragma once

#include <QString>
#include <Qt>

class QKeyEvent;

// The words of key names that differ between the launcher's languages; the rest are printed on the keys.
struct KeyWords {
    const char* space;
    const char* arrows[4]; // up, down, right, left
    const char* leftOne;   // %1 Shift, Ctrl or Alt
    const char* rightOne;
    const char* keypad; // %1 what the keypad key shows
};

extern const KeyWords czechKeyWords;
extern const KeyWords englishKeyWords;

// The game's number for a pressed key (an SDL 1.2 key symbol), or 0 for a key the game cannot tell.
// Qt names Ctrl, Shift and Alt alike on both sides, so those are told apart by the X key symbol
// `nativeKey`; without it (0) they are not taken. The game hears the number row as the digits on
// whichever layout (a Czech ě is its 2), so those keys go by their X key code `scanCode`.
int gameKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeKey, quint32 scanCode);
int gameKeyOf(const QKeyEvent& event);

// The key's name as the players know it from their keyboard; "" for a number that is no key.
QString keyName(int gameKey, const KeyWords& words);
