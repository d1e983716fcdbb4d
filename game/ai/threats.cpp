// Reading harm from the entity list and the attribute layer, without changing either.
#include "ai/threats.h"

#include "entities/bomb.h"
#include "entities/crusher.h"
#include "entities/entity.h"
#include "entities/grenade.h"
#include "map/tilemap.h"

#include <cstdlib>

namespace {

// A fighter this many pixels further off than the blast reaches is still counted as hit: it may be
// moving, and the bomb may roll.
constexpr int blastMargin = 8;

double centreX(int cell) {
    return cell % mapColumns * cellSize + cellSize / 2;
}

double centreY(int cell) {
    return cell / mapColumns * cellSize + statusHeight + cellSize / 2;
}

int gap(double a, double b) {
    return std::abs(static_cast<int>(a - b));
}

void markBomb(std::vector<Harm>& harm, const Bomb& bomb) {
    for (int cell = 0; cell < mapCells; ++cell) {
        const int dx = gap(bomb.x, centreX(cell)) - blastMargin;
        const int dy = gap(bomb.y, centreY(cell)) - blastMargin;
        if (inBombCross(dx < 0 ? 0 : dx, dy < 0 ? 0 : dy))
            harm[cell] = Harm::deadly;
    }
}

void markBurst(std::vector<Harm>& harm, const Burst& burst) {
    for (int cell = 0; cell < mapCells; ++cell)
        if (burstReaches(burst, centreX(cell), centreY(cell), blastMargin))
            harm[cell] = Harm::deadly;
}

// The cells of a descending crusher's column from its block down to the floor it will meet.
void markCrusher(std::vector<Harm>& harm, const Crusher& crusher) {
    if (crusher.direction != 1)
        return;
    const int column = crusher.x / cellSize;
    if (column < 0 || column >= mapColumns)
        return;
    int row = (crusher.y - statusHeight) / cellSize;
    for (row = row < 0 ? 0 : row; row < mapRows; ++row) {
        const int cell = row * mapColumns + column;
        if (tileMap.wall[cell] != 0)
            break;
        harm[cell] = Harm::deadly;
    }
}

void markEntity(std::vector<Harm>& harm, const Entity& entity, bool noticed) {
    if (auto* crusher = dynamic_cast<const Crusher*>(&entity))
        markCrusher(harm, *crusher);
    else if (!noticed)
        return;
    else if (auto* bomb = dynamic_cast<const Bomb*>(&entity))
        markBomb(harm, *bomb);
    else if (auto* grenade = dynamic_cast<const Grenade*>(&entity))
        markBurst(harm, grenadeBurst(grenade->x, grenade->y, grenade->vx, grenade->vy, grenade->age));
}

} // namespace

Burst grenadeBurst(int32_t x, int32_t y, float vx, float vy, int32_t age) {
    for (; age < grenadeFuse; ++age)
        flyGrenade(x, y, vx, vy);
    // The update that bursts it flies it one step first.
    flyGrenade(x, y, vx, vy);
    return {x, y};
}

Burst thrownGrenadeBurst(int32_t x, int32_t y, int32_t facing) {
    return grenadeBurst(x, y, thrownGrenadeVx(facing), thrownGrenadeVy, 0);
}

bool burstReaches(const Burst& burst, double x, double y, int margin) {
    return pixelGap(burst.x, x) < grenadeBlastReach + margin &&
           pixelGap(burst.y, y) < grenadeBlastReach + margin;
}

std::vector<Harm> readThreats(int32_t self, int32_t noticeAge) {
    std::vector<Harm> harm(mapCells, Harm::none);
    for (int cell = 0; cell < mapCells; ++cell) {
        if (tileMap.attribute[cell] == attrHazard)
            harm[cell] = Harm::hazard;
        else if (tileMap.attribute[cell] == attrDeadly)
            harm[cell] = Harm::deadly;
    }
    Entity* entity = entityHead;
    if (!entity)
        return harm;
    do {
        if (entity->alive != 0)
            markEntity(harm, *entity, entity->owner == self || entity->age >= noticeAge);
        entity = entity->next;
    } while (entity != entityHead);
    return harm;
}
