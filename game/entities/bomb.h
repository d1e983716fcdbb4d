// Bombs: fall, rest, get kicked, and explode in a cross that sets off other bombs.
#pragma once

#include "entities/entity.h"

#include <cstdint>

constexpr int32_t bombFuse = 350; // it explodes in the update where its age reaches this

// Whether a player this far from a bomb on each axis (whole pixels, never negative) is in its blast's
// cross: 100 pixels along the bomb's row or column, 10 across it.
bool inBombCross(int dx, int dy);

// The only obstacle among entities, and only to other bombs.
class Bomb : public Entity {
  public:
    // Dropped at (x, y); a bomb dropped onto another one is made finished and never explodes by itself.
    Bomb(int32_t startX, int32_t startY, int32_t dropper);
    void update() override;
    void draw() override;

    // Whether this bomb may occupy the pixel (px, py): no other bomb within 15 pixels on both axes, and
    // no wall there (items, crusher shafts included, never stop a bomb; below the grid is open).
    bool isFreeForBomb(int32_t px, int32_t py) const;

    int32_t blinkCounter;

  private:
    void fall();
    void stopAtObstacles();
    void takeKicks();
    void explode();
    void spreadFire() const;
};
