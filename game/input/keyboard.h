// The keyboard as the match reads it: held keys read live through a level-start mask, and the last
// event, which decides who fires.
#pragma once

#include "input/command.h"
#include "input/key_binding.h"

// The held keys. keyState[k] asks SDL's key-state array at that moment whether key symbol k is held,
// so a key pressed in this frame's event drain already counts in this frame's updates; a key hidden
// at a level start reads as released until its next key-down.
class KeyState {
  public:
    bool operator[](int key) const;
};

extern const KeyState keyState;

// Whether `key` is one of the keyboard players' keys.
bool isPlayersKey(int key);

// Makes a held key read as released until it is pressed again.
void releaseKey(int key);

// The keys each keyboard player plays with: today's unless the player chose usable keys of its own.
extern KeyBinding playerKeys[2];

// Releases the keys that must be pressed again after a level start (the Escape that ended the last
// match, say): Escape, left Ctrl, the down arrow and the second player's four keys. The first
// player's keys were never among them and still are not. With today's keys that is Escape, both
// Ctrls and the four arrows.
void releaseLevelStartKeys();

// Takes every waiting event; the last one taken stays as the event record for firing. A request to
// close the game ends the program.
void drainEvents();

// Whether the last drainEvents took a key-down of the given key, wherever it stood among the events.
bool wentDown(int key);

// Whether the event record holds a key-down of the given key: at most one key fires per frame,
// and a held fire key keeps firing until any other event replaces it.
bool lastEventIsKeyDown(int key);

// The same for a press of a pad's button.
bool lastEventIsPadButtonDown(int pad, int button);

// Forgets held-key masks, the keys pressed and the event record (used by tests).
void resetKeyboard();

// A keyboard player's command for this frame, after the events have been drained: its keys held now,
// and fire when its fire key's key-down is the event record.
PlayerCommand keyboardCommand(const KeyBinding& keys);
