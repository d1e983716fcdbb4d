// Body pieces thrown by a death, and the count of debris lying in the world.
#pragma once

#include "entities/entity.h"

#include <cstdint>

// Debris lying in the world: body pieces, and bullets stuck in walls.
extern int32_t gibCount;

// Whether a piece of debris that was `oldAge` updates old before this one vanishes now: only once
// older than 1500, and only while more than 200 pieces lie around.
bool debrisRuleRemoves(int32_t oldAge);

// A piece of a fighter's body: flies, bounces off walls and comes to rest sunk into the floor.
class Gib : public Entity {
  public:
    Gib(int32_t startX, int32_t startY, int32_t startVx, int32_t startVy, int32_t pieceFrame);
    // Every piece is debris from its making to its removal, whatever removes it.
    ~Gib() override;
    void update() override;
    void draw() override;
};

// Throws one piece of a body from (x, y) with the speeds cut to whole pixels per frame; the piece of an
// explosive body is a live grenade owned by `owner`.
void spawnGib(int32_t x, int32_t y, float vx, float vy, int32_t frame, int32_t explosive, int32_t owner);
