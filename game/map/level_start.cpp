// Level start: a clean world, machinery markers taken out of the item layer, spawn points counted.
#include "map/level_start.h"

#include "entities/entity.h"
#include "map/tilemap.h"
#include "match/keyboard.h"
#include "startup/sound.h"

#include <initializer_list>

int32_t spawnPointCount;

void startLevel() {
    spawnPointCount = 0;
    while (entityHead)
        removeEntity(entityHead);
    for (int cell = 0; cell < mapCells; ++cell) {
        // Markers are cleared directly, not through setItem, so no regrowth is armed under them.
        const uint16_t item = tileMap.item[cell];
        if (item == itemJumpPadMarker || item == itemCrusherMarker)
            tileMap.item[cell] = 0;
        if (tileMap.attribute[cell] == attrSpawnPoint)
            ++spawnPointCount;
    }
    // A key held through the level start (the Escape that ended the match, say) must be pressed
    // again before it counts.
    for (int key : {keyEscape, keyRightCtrl, keyLeftCtrl, keyUp, keyDown, keyLeft, keyRight})
        releaseKey(key);
    playLevelMusic();
}
