// The keyboard as the match reads it: held keys sampled once a frame, and the last event for firing.
#pragma once

#include <cstdint>

// SDL 1.2 key symbols the game uses.
enum KeySymbol {
    keyTab = 9,
    keyEscape = 27,
    keyA = 97,
    keyD = 100,
    keyW = 119,
    keyUp = 273,
    keyDown = 274,
    keyRight = 275,
    keyLeft = 276,
    keyRightCtrl = 305,
    keyLeftCtrl = 306,
};

constexpr int keyCount = 512;

// Entry k is not 0 while key symbol k is held; sampled at the top of every frame.
extern const uint8_t* keyState;

// Samples the held keys into keyState.
void sampleKeys();

// Makes a held key read as released until it is pressed again.
void releaseKey(int key);

// Takes every waiting event; the last one taken stays as the event record for firing.
void drainEvents();

// Whether the event record holds a key-down of the given key: at most one key fires per frame,
// and a held fire key keeps firing until any other event replaces it.
bool lastEventIsKeyDown(int key);

// Forgets held-key masks and the event record (used by tests).
void resetKeyboard();
