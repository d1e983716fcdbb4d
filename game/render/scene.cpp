// The per-frame scene: everything below the status strip is redrawn from scratch.
#include "render/scene.h"

#include "entities/entity.h"
#include "map/tilemap.h"
#include "platform/assets.h"
#include "render/blit.h"

int32_t tileAnimCounter;

namespace {

bool isAnimated(int cell) {
    const int attribute = tileMap.attribute[cell];
    return attribute == attrHazard || attribute == attrAnimated;
}

} // namespace

void drawScene() {
    ++tileAnimCounter;
    fillBlack(0, statusHeight, screenWidth, screenHeight - statusHeight);
    // Every animated cell shares one phase: tiles c - 1, c and c + 1, ten frames each.
    const int phase = tileAnimCounter / 10 % 3;
    for (int column = 0; column < mapColumns; ++column)
        for (int row = 0; row < mapRows; ++row) {
            const int cell = row * mapColumns + column;
            // An item behind an opaque wall would be painted over unseen.
            if (tileIsOpaque(images[wallSheet], tileMap.wall[cell] - 1))
                continue;
            const int tile = tileMap.item[cell] + (isAnimated(cell) ? phase : 0) - 1;
            drawTile(cellSize * column, cellSize * row + statusHeight, images[itemSheet], tile);
        }
    drawAll();
    for (int column = 0; column < mapColumns; ++column)
        for (int row = 0; row < mapRows; ++row)
            drawTile(cellSize * column, cellSize * row + statusHeight, images[wallSheet],
                     tileMap.wall[row * mapColumns + column] - 1);
}
