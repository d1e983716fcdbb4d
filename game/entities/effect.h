// Short sprite animations placed in the world: grenade blasts and the fire of a bomb's cross.
#pragma once

#include "entities/entity.h"

#include <cstdint>

struct SDL_Surface;

// Shows a lead-in frame, then a run of frames from one sheet, each for `delay` updates, and ends.
class Effect : public Entity {
  public:
    void update() override;
    void draw() override;

    SDL_Surface* sheet = nullptr;
    int32_t framesLeft = 0;
    int32_t delay = 0;
    int32_t countdown = 0;
};

// Places an effect centred on (x, y): frame firstFrame - 1 for `delay` updates, then firstFrame up to
// firstFrame + frameCount - 1. Null when there was no memory for it.
Effect* spawnEffect(int32_t x, int32_t y, SDL_Surface* sheet, int32_t firstFrame, int32_t frameCount,
                    int32_t delay);
