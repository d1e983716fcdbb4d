// A keyboard player's four keys as SDL 1.2 key symbol numbers, and the keys the game has always had.
// Free of SDL, so that the options file (and the launcher with it) can hold bindings too.
#pragma once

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

// A keyboard player's four keys.
struct KeyBinding {
    int left;
    int right;
    int jump;
    int fire;
};

inline bool operator==(const KeyBinding& a, const KeyBinding& b) {
    return a.left == b.left && a.right == b.right && a.jump == b.jump && a.fire == b.fire;
}

// The keys the game has always had: A, D, W and Tab for the first player; the arrows and right Ctrl
// for the second.
constexpr KeyBinding defaultKeys[2] = {{keyA, keyD, keyW, keyTab}, {keyLeft, keyRight, keyUp, keyRightCtrl}};
