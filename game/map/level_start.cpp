// Level start: a clean world, machinery markers taken out of the item layer, spawn points counted.
#include "map/level_start.h"

#include "entities/crusher.h"
#include "entities/entity.h"
#include "entities/gib.h"
#include "entities/jump_pad.h"
#include "input/keyboard.h"
#include "map/tilemap.h"
#include "platform/sound.h"

#include <new>

int32_t spawnPointCount;

void startLevel() {
    spawnPointCount = 0;
    while (entityHead)
        removeEntity(entityHead);
    // Freeing the pieces has taken each off the count already; the new level starts with none.
    gibCount = 0;
    for (int cell = 0; cell < mapCells; ++cell) {
        const int column = cell % mapColumns;
        const int row = cell / mapColumns;
        // Markers are cleared directly, not through setItem, so no regrowth is armed under them; they
        // are cleared even when there was no memory for the machine.
        if (tileMap.item[cell] == itemJumpPadMarker) {
            new (std::nothrow) JumpPad(cellSize * column + 10, cellSize * row + 30, itemJumpPadMarker - 1);
            tileMap.item[cell] = 0;
        }
        // The crusher starts hidden in the ceiling wall, one row above its marker.
        if (tileMap.item[cell] == itemCrusherMarker) {
            new (std::nothrow) Crusher(cellSize * column + 10, cellSize * row + 10, itemCrusherMarker - 1);
            tileMap.item[cell] = 0;
        }
        if (tileMap.attribute[cell] == attrSpawnPoint)
            ++spawnPointCount;
    }
    // A key held through the level start (the Escape that ended the match, say) must be pressed
    // again before it counts.
    releaseLevelStartKeys();
    playLevelMusic();
}
