// Drawing the level each frame: item layer, entities, then walls in front.
#pragma once

#include <cstdint>

// Counts drawn scenes; the animated item tiles take their phase from it.
extern int32_t tileAnimCounter;

// Clears the play area and draws items, entities and walls; the status strip is left alone.
void drawScene();
