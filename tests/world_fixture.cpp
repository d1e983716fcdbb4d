// Levels drawn as text for tests of the players and the world, and a clean world between cases.
#include "world_fixture.h"

#include "entities/entity.h"
#include "entities/gib.h"
#include "files/settings.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "players/movement.h"
#include "players/player.h"
#include "random/random.h"

#include <cstring>
#include <initializer_list>

namespace {

// One map cell as its three layer words. The order wall, item, attribute matters, because cellFor
// fills it with bare braced triples.
struct Cell {
    uint16_t wall, item, attribute;
};

// Symbols without a case, such as '.' and the space, give an empty cell, so a mistyped symbol
// makes a gap and no error.
Cell cellFor(char symbol) {
    switch (symbol) {
    case '#':
        return {1, 0, 0};
    case 'H':
        return {0, itemLadder, 0};
    case 's':
        return {0, 0, attrSpawnPoint};
    case '~':
        return {0, 11, attrHazard};
    case 'M':
        return {0, 23, attrDeadly};
    case 'c':
        return {0, itemBlow, 0};
    case 'b':
        return {0, itemBombs, 0};
    case 'g':
        return {0, itemGrenades, 0};
    case 'u':
        return {0, itemGun, 0};
    case 'e':
        return {0, itemExplosiveBody, 0};
    case 'j':
        return {0, itemJetpack, 0};
    case 'p':
        return {0, itemParachute, 0};
    case '+':
        return {0, itemHealth, 0};
    case '^':
        return {0, itemJumpPadMarker, 0};
    case 'v':
        return {0, itemCrusherMarker, 0};
    default:
        // A digit sets both the item and the source attribute by the same offset: '3' gives n = 2,
        // so itemBlow + 2 and attrFirstSource + 2. The two runs of codes must stay consecutive and
        // in the same order.
        if (symbol >= '1' && symbol <= '8') {
            const int n = symbol - '1';
            return {0, static_cast<uint16_t>(itemBlow + n), static_cast<uint16_t>(attrFirstSource + n)};
        }
        return {0, 0, 0};
    }
}

} // namespace

namespace {

// Rows past mapRows and symbols past mapColumns are dropped.
void fillTextLevel(const std::vector<std::string>& rows) {
    std::memset(&tileMap, 0, sizeof tileMap);
    for (int row = 0; row < mapRows && row < static_cast<int>(rows.size()); ++row)
        for (int column = 0; column < mapColumns && column < static_cast<int>(rows[row].size()); ++column) {
            const Cell cell = cellFor(rows[row][column]);
            const int i = row * mapColumns + column;
            tileMap.wall[i] = cell.wall;
            tileMap.item[i] = cell.item;
            tileMap.attribute[i] = cell.attribute;
        }
}

} // namespace

void loadTextLevel(const std::vector<std::string>& rows) {
    // The map has to be filled first, since startLevel makes entities out of the markers it finds
    // there.
    fillTextLevel(rows);
    startLevel();
}

// Uses tileMap as scratch space and leaves it zeroed, so a level loaded before the call loses its
// map.
std::string textLevelFile(const std::vector<std::string>& rows) {
    fillTextLevel(rows);
    std::string bytes;
    // Wall layer, then item, then attribute, each word low byte first: 300 (0x012c) is written as
    // 2c 01.
    for (const uint16_t* layer : {tileMap.wall, tileMap.item, tileMap.attribute})
        for (int i = 0; i < mapCells; ++i)
            bytes += {static_cast<char>(layer[i] & 0xff), static_cast<char>(layer[i] >> 8)};
    std::memset(&tileMap, 0, sizeof tileMap);
    return bytes;
}

std::vector<std::string> rowsFrom(int firstRow, const std::vector<std::string>& rows) {
    std::vector<std::string> all(firstRow);
    all.insert(all.end(), rows.begin(), rows.end());
    return all;
}

std::vector<std::string> floorAndWall() {
    // The wall takes rows 11 to 20, so the row pushed next is 11 + 10 = 21, the floor.
    std::vector<std::string> rows = rowsFrom(11, std::vector<std::string>(10, "                    #"));
    rows.push_back("################################");
    return rows;
}

std::vector<Entity*> worldEntities() {
    std::vector<Entity*> all;
    // The list is a ring whose last entity leads back to the head, so the walk ends there; an
    // empty list has a null head and is skipped.
    if (Entity* entity = entityHead) {
        do {
            all.push_back(entity);
            entity = entity->next;
        } while (entity != entityHead);
    }
    return all;
}

void clearWorld() {
    // Ends because removeEntity moves entityHead on, and to null with the last entity.
    while (entityHead)
        removeEntity(entityHead);
    removeAllPlayers();
    std::memset(&tileMap, 0, sizeof tileMap);
    spawnPointCount = 0;
    gibCount = 0;
    seedRandom(1);
    settings.image1 = 2;
    settings.image2 = 3;
}

Player& addPlayer(double x, double y) {
    Player* player = new Player;
    player->x = x;
    player->y = y;
    return *player;
}

void runPlayer(Player& player, int frames, bool left, bool right, bool jump, bool fire) {
    for (int i = 0; i < frames; ++i)
        updatePlayer(player, left, right, jump, fire);
}

// Cells are 20 wide: column 3 spans x 60 to 79, centre 70.
double cellX(int column) {
    return column * 20 + 10;
}

// Map row 0 begins at y 20: row 21 has its top at 440 and its centre at 450.
double cellY(int row) {
    return row * 20 + 30;
}
