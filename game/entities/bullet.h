// The gun's shots: fly level, hurt the first other player they meet, stick in walls as debris.
#pragma once

#include "entities/entity.h"

#include <cstdint>

class Bullet : public Entity {
  public:
    // Fired from (x, y) the way `shooterFacing` says; it starts one step ahead of that point.
    Bullet(int32_t startX, int32_t startY, int32_t shooterFacing, int32_t shooter);
    // A stuck bullet is debris: its removal, whatever the cause, takes it off the debris count.
    ~Bullet() override;
    void update() override;
    void draw() override;

    int32_t facing;

  private:
    // The wall test looks one step further on than the bullet goes.
    int aheadX() const;
};
