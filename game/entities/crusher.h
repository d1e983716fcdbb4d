// Crushers: blocks that run up and down a column of cells, filling it with solid shaft on the way down.
#pragma once

#include "entities/entity.h"

#include <cstdint>

class Crusher : public Entity {
  public:
    Crusher(int32_t startX, int32_t startY, int32_t blockFrame);
    void update() override;
    void draw() override;

    int32_t direction; // 1 down, 0 up

    // Where the block is after one more update played with the frame counter at `counter`, from `at`,
    // by the rules update() moves it by; nothing in the world changes.
    struct Motion {
        int32_t y;
        int32_t direction;
    };
    Motion foreseen(Motion at, int32_t counter) const;

    // Whether the block, its centre at height `blockY`, kills a player whose centre is at (px, py).
    bool crushes(int32_t blockY, double px, double py) const;

  private:
    void moveDown();
    void moveUp();
    void crushPlayers() const;
    // The wall code at map row `row` of the crusher's column. Rows above the grid count as a wall, so a
    // column open at the top turns the crusher there; rows below it are open, as isPassable has them.
    int wallAt(int row) const;
    // Writes an item into the crusher's column, but only into a wall-free cell inside the grid.
    void setShaft(int row, int code) const;
};
