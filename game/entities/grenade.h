// Live grenades: thrown by a player, or the pieces of an explosive body.
#pragma once

#include "entities/entity.h"

#include <cstdint>

struct SDL_Surface;

// Flies under gravity, stops dead at walls, and explodes in its 151st update, hurting players within
// 30 pixels.
class Grenade : public Entity {
  public:
    // Thrown from (x, y) the way `facing` says (0 right, 1 left), drawn from the weapon sheet.
    Grenade(int32_t startX, int32_t startY, int32_t facing, int32_t grenadeFrame, int32_t thrower);
    // A piece of an explosive body, drawn from the fighter sheet.
    Grenade(int32_t startX, int32_t startY, int32_t startVx, int32_t startVy, int32_t pieceFrame,
            int32_t thrower);
    void update() override;
    void draw() override;

    SDL_Surface* sheet;
    bool bodyPiece = false; // a piece of an explosive body rather than a thrown grenade

  private:
    Grenade(int32_t startX, int32_t startY, float startVx, float startVy, int32_t grenadeFrame,
            int32_t thrower, SDL_Surface* grenadeSheet);
};
