// Effects: a frame advance every `delay` updates until the run of frames is used up.
#include "entities/effect.h"

#include "render/blit.h"

#include <new>

void Effect::update() {
    if (--countdown > 0)
        return;
    countdown = delay;
    ++frame;
    // The advance onto the frame after the run ends the effect, so that frame is never drawn.
    if (--framesLeft == 0)
        alive = 0;
}

void Effect::draw() {
    drawSprite(x - 10, y - 10, sheet, frame);
}

Effect* spawnEffect(int32_t x, int32_t y, SDL_Surface* sheet, int32_t firstFrame, int32_t frameCount,
                    int32_t delay) {
    Effect* effect = new (std::nothrow) Effect;
    if (!effect)
        return nullptr;
    effect->x = x;
    effect->y = y;
    effect->sheet = sheet;
    effect->frame = firstFrame - 1;
    effect->framesLeft = frameCount + 1;
    effect->delay = delay;
    effect->countdown = delay;
    effect->age = 0;
    return effect;
}
