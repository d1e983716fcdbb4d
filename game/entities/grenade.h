// Live grenades: thrown by a player, or the pieces of an explosive body.
#pragma once

#include "entities/entity.h"

#include <cstdint>

struct SDL_Surface;

constexpr int32_t grenadeFuse = 150;  // it explodes in the update where its age reaches this
constexpr int grenadeBlastReach = 30; // players closer than this on both axes are hurt

// The speed a grenade leaves the thrower's hand with, facing 0 right or 1 left.
float thrownGrenadeVx(int32_t facing);
constexpr float thrownGrenadeVy = -3;

// One step of a grenade's flight: only the centre is tested, and at a wall or floor it stops dead.
void flyGrenade(int32_t& x, int32_t& y, float& vx, float& vy);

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

  private:
    Grenade(int32_t startX, int32_t startY, float startVx, float startVy, int32_t grenadeFrame,
            int32_t thrower, SDL_Surface* grenadeSheet);
};
