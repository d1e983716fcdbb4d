// Fuzz target: any bytes as a level file, then a few hundred frames of two players firing every weapon
// on it: markers and crushers anywhere, walls missing at the edges, any code in any layer.
#include "entities/bullet.h"
#include "entities/entity.h"
#include "entities/gib.h"
#include "files/settings.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "players/movement.h"
#include "players/player.h"
#include "random/random.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr int frames = 300;

std::string levelPath() {
    char folder[] = "/tmp/zarbo-fuzz-map-XXXXXX";
    if (!mkdtemp(folder))
        std::abort();
    return std::string(folder) + "/level.map";
}

// How many body pieces and stuck bullets lie in the world; the game's count must match it.
int debrisLying() {
    int debris = 0;
    Entity* entity = entityHead;
    // The list is circular: it ends when the walk is back at its head.
    for (bool first = true; entity && (first || entity != entityHead); entity = entity->next, first = false) {
        if (dynamic_cast<Gib*>(entity))
            ++debris;
        else if (const auto* bullet = dynamic_cast<Bullet*>(entity))
            debris += bullet->age > 0;
    }
    return debris;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = levelPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    if (!loadMap(path.c_str()))
        return 0;
    settings.image1 = 1;
    settings.image2 = 2;
    startLevel();
    seedRandom(size);
    Player* const one = new Player;
    Player* const two = new Player;
    // The keys come from the bytes past the three layers, or from a fixed pattern when there are none.
    const size_t keysFrom = 3 * mapCells * 2;
    const int weapons[] = {weaponGrenade, weaponBomb, weaponGun, weaponBlow};
    for (int frame = 0; frame < frames; ++frame) {
        const unsigned keys = size > keysFrom ? data[keysFrom + frame % (size - keysFrom)] : frame * 37u;
        if (frame % 50 == 0)
            for (Player* player : {one, two}) {
                player->weapon = weapons[(frame / 50 + player->index) % 4];
                player->ammo = 20;
                player->explosiveBody = frame / 50 % 2;
                player->gear = frame / 100 % 3;
            }
        updateAll();
        if (frame % 25 == 0)
            regrowItems();
        updatePlayer(*one, keys & 1, keys & 2, keys & 4, (keys & 24) == 8);
        updatePlayer(*two, keys & 32, keys & 64, keys & 128, (keys & 24) == 16);
        if (gibCount != debrisLying())
            std::abort();
    }
    removeAllPlayers();
    startLevel();
    return 0;
}
