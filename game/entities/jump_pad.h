// Jump pads: springs on the floor that throw players upward, then rest.
#pragma once

#include "entities/entity.h"

#include <cstdint>

// A pad throws a player whose centre lies less than this many pixels from its own on both axes.
constexpr int jumpPadReach = 10;

class JumpPad : public Entity {
  public:
    JumpPad(int32_t startX, int32_t startY, int32_t padFrame);
    void update() override;
    void draw() override;
};
