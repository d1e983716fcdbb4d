// Frame pacing: each frame waits until one period has passed since the previous frame reached the wait.
#pragma once

#include <cstdint>

// The tick before which the next frame may not start; never reset.
extern uint32_t nextFrameTick;

// Given the tick at which a frame reaches the wait, returns how long it sleeps and sets nextFrameTick.
uint32_t frameSleep(uint32_t now);

// Sleeps as frameSleep says; called once in every frame of the match and the victory screen.
void waitFrame();
