// Jump pads: springs on the floor that throw players upward, then rest.
#pragma once

#include "entities/entity.h"

#include <cstdint>

class JumpPad : public Entity {
  public:
    JumpPad(int32_t startX, int32_t startY, int32_t padFrame);
    void update() override;
    void draw() override;
};
