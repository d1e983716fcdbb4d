// Held keys with a mask for keys released at a level start, and the frame's last event.
#include "input/keyboard.h"

#include "input/pad.h"
#include "platform/video.h"

#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <initializer_list>
#include <iterator>

namespace {

// Keys held through a level start: they read as released until their next key-down event.
bool maskedKeys[keyCount];
SDL_Event lastEvent;
// The keys pressed during the last drain.
std::bitset<keyCount> downInDrain;

} // namespace

const KeyState keyState{};
KeyBinding playerKeys[2] = {defaultKeys[0], defaultKeys[1]};

bool KeyState::operator[](int key) const {
    int count = 0;
    const Uint8* held = SDL_GetKeyState(&count);
    if (key < 0 || key >= std::min(count, keyCount))
        return false;
    return held[key] && !maskedKeys[key];
}

bool isPlayersKey(int key) {
    for (const KeyBinding& keys : playerKeys)
        if (keys.left == key || keys.right == key || keys.jump == key || keys.fire == key)
            return true;
    return false;
}

void releaseKey(int key) {
    if (key >= 0 && key < keyCount)
        maskedKeys[key] = true;
}

void releaseLevelStartKeys() {
    const KeyBinding& second = playerKeys[1];
    for (int key : {int{keyEscape}, int{keyLeftCtrl}, int{keyDown}, second.left, second.right, second.jump,
                    second.fire})
        releaseKey(key);
}

void drainEvents() {
    downInDrain.reset();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (takeWindowRequest(event, !isPlayersKey(SDLK_F11)))
            continue;
        if (event.type == SDL_KEYDOWN && static_cast<int>(event.key.keysym.sym) < keyCount) {
            maskedKeys[event.key.keysym.sym] = false;
            downInDrain.set(event.key.keysym.sym);
        }
        // A pad's stick jitters while it rests; only pad events that change what a player holds
        // take the record, so they alone end a held fire.
        if (isPadEvent(event) && !padEventCounts(event))
            continue;
        lastEvent = event;
    }
}

bool wentDown(int key) {
    return key >= 0 && key < keyCount && downInDrain.test(static_cast<size_t>(key));
}

bool lastEventIsKeyDown(int key) {
    return lastEvent.type == SDL_KEYDOWN && lastEvent.key.keysym.sym == key;
}

bool lastEventIsPadButtonDown(int pad, int button) {
    return lastEvent.type == SDL_JOYBUTTONDOWN && lastEvent.jbutton.which == pad &&
           lastEvent.jbutton.button == button;
}

void resetKeyboard() {
    std::fill(std::begin(maskedKeys), std::end(maskedKeys), false);
    downInDrain.reset();
    lastEvent = SDL_Event{};
}

PlayerCommand keyboardCommand(const KeyBinding& keys) {
    return {keyState[keys.left], keyState[keys.right], keyState[keys.jump], lastEventIsKeyDown(keys.fire)};
}
