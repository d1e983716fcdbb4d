// Held keys with a mask for keys released at a level start, and the frame's last event.
#include "match/keyboard.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

namespace {

uint8_t visibleKeys[keyCount];
// Keys held through a level start: they read as released until their next key-down event.
bool maskedKeys[keyCount];
SDL_Event lastEvent;

} // namespace

const uint8_t* keyState = visibleKeys;

void sampleKeys() {
    int count = 0;
    const Uint8* held = SDL_GetKeyState(&count);
    count = std::min(count, keyCount);
    for (int key = 0; key < count; ++key)
        visibleKeys[key] = held[key] && !maskedKeys[key];
}

void releaseKey(int key) {
    if (key < 0 || key >= keyCount)
        return;
    maskedKeys[key] = true;
    visibleKeys[key] = 0;
}

void drainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym < keyCount)
            maskedKeys[event.key.keysym.sym] = false;
        lastEvent = event;
    }
}

bool lastEventIsKeyDown(int key) {
    return lastEvent.type == SDL_KEYDOWN && lastEvent.key.keysym.sym == key;
}

void resetKeyboard() {
    std::fill(std::begin(maskedKeys), std::end(maskedKeys), false);
    std::fill(std::begin(visibleKeys), std::end(visibleKeys), 0);
    lastEvent = SDL_Event{};
}
