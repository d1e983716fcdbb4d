// The keyboard as the match reads it: held keys read live through a level-start mask, and the last
// event, which decides who fires.
#pragma once

#include "input/command.h"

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

// The held keys. keyState[k] asks SDL's key-state array at that moment whether key symbol k is held,
// so a key pressed in this frame's event drain already counts in this frame's updates; a key hidden
// at a level start reads as released until its next key-down.
class KeyState {
  public:
    bool operator[](int key) const;
};

extern const KeyState keyState;

// Makes a held key read as released until it is pressed again.
void releaseKey(int key);

// Takes every waiting event; the last one taken stays as the event record for firing. A request to
// close the game ends the program.
void drainEvents();

// Whether the event record holds a key-down of the given key: at most one key fires per frame,
// and a held fire key keeps firing until any other event replaces it.
bool lastEventIsKeyDown(int key);

// Forgets held-key masks and the event record (used by tests).
void resetKeyboard();

// A keyboard player's four keys.
struct KeyBinding {
    int left;
    int right;
    int jump;
    int fire;
};

// The keys the game has always had: A, D, W and Tab for the first player; the arrows and right Ctrl
// for the second.
constexpr KeyBinding defaultKeys[2] = {{keyA, keyD, keyW, keyTab}, {keyLeft, keyRight, keyUp, keyRightCtrl}};

// A keyboard player's command for this frame, after the events have been drained: its keys held now,
// and fire when its fire key's key-down is the event record.
PlayerCommand keyboardCommand(const KeyBinding& keys);
