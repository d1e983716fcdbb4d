// Reading harm from the entity list and the attribute layer, without changing either.
#include "ai/threats.h"

#include "ai/cell_centre.h"
#include "entities/bomb.h"
#include "entities/crusher.h"
#include "entities/entity.h"
#include "entities/grenade.h"
#include "entities/jump_pad.h"
#include "map/tilemap.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A fighter this many pixels further off than the blast reaches is still counted as hit: it may be
// moving, and the bomb may roll.
constexpr int blastMargin = 8;
// A fighter this many pixels above or below a crusher's killing reach is still counted as crushed.
constexpr int crushMargin = 4;
// Updates to spare either side of when a crusher or a blast kills: the fighter's own timing is loose.
constexpr int timeSpare = 6;
// Updates to spare after a pad's rest: the pads and the fighters move in turn within an update.
constexpr int padSpare = 2;
// The updates ahead in which a crusher's sweep marks its cells deadly for readThreats.
constexpr int crusherWarning = 240;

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

// Calls `crushed(cell, update)` for every cell in which the crusher kills a fighter's centre, with
// `crushMargin` pixels to spare, in each of the next `updates` updates; with `shaft`, also for the cells
// of the solid shaft above the block, where no fighter can be.
template <typename Crushed>
void foreseeCrushes(const Crusher& crusher, int updates, bool shaft, Crushed crushed) {
    const int column = crusher.x / cellSize;
    if (column < 0 || column >= mapColumns)
        return;
    Crusher::Motion motion{crusher.y, crusher.direction};
    for (int update = 0; update < updates; ++update) {
        motion = crusher.foreseen(motion, frameCounter + update);
        // Its killing reach: centres from 1 to 14 pixels below the block's centre.
        const int top = std::max(0, (motion.y + 1 - crushMargin - statusHeight) / cellSize);
        const int bottom = std::min(mapRows - 1, (motion.y + 14 + crushMargin - statusHeight) / cellSize);
        for (int row = top; row <= bottom; ++row)
            if (tileMap.wall[row * mapColumns + column] == 0)
                crushed(row * mapColumns + column, update);
        for (int row = top - 1; shaft && row >= 0 && tileMap.wall[row * mapColumns + column] == 0; --row)
            crushed(row * mapColumns + column, update);
    }
}

void markCrusher(std::vector<Harm>& harm, const Crusher& crusher) {
    foreseeCrushes(crusher, crusherWarning, false, [&harm](int cell, int) { harm[cell] = Harm::deadly; });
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

// Marks the deadly cells of `blast` deadly around update `burst`.
void addBlast(HarmTimes& times, const std::vector<Harm>& blast, int burst) {
    for (int cell = 0; cell < mapCells; ++cell)
        if (blast[cell] == Harm::deadly)
            times.add(cell, burst - timeSpare, burst + timeSpare);
}

void foreseeEntity(HarmTimes& times, const Entity& entity, bool noticed) {
    if (auto* crusher = dynamic_cast<const Crusher*>(&entity)) {
        foreseeCrushes(*crusher, foreseenUpdates, true, [&times](int cell, int update) {
            times.add(cell, update - timeSpare, update + timeSpare);
        });
        return;
    }
    if (!noticed)
        return;
    std::vector<Harm> blast(mapCells, Harm::none);
    if (auto* bomb = dynamic_cast<const Bomb*>(&entity)) {
        markBomb(blast, *bomb);
        addBlast(times, blast, bombFuse - bomb->age);
    } else if (auto* grenade = dynamic_cast<const Grenade*>(&entity)) {
        markBurst(blast, grenadeBurst(grenade->x, grenade->y, grenade->vx, grenade->vy, grenade->age));
        addBlast(times, blast, grenadeFuse - grenade->age);
    }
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

HarmTimes::HarmTimes() : spans(mapCells) {}

void HarmTimes::add(int cell, int from, int to) {
    std::vector<Span>& cellSpans = spans[cell];
    // A span that meets the last one added joins it: a crusher adds its updates in order.
    if (!cellSpans.empty() && from <= cellSpans.back().to + 1 && to >= cellSpans.back().from - 1)
        cellSpans.back() = {std::min(from, cellSpans.back().from), std::max(to, cellSpans.back().to)};
    else
        cellSpans.push_back({from, to});
}

bool HarmTimes::deadlyDuring(int cell, int from, int to) const {
    for (const Span& span : spans[cell])
        if (span.from <= to && from <= span.to)
            return true;
    return false;
}

HarmTimes foreseeHarm(int32_t self, int32_t noticeAge) {
    HarmTimes times;
    forEachEntity([&](const Entity& entity) {
        if (entity.alive != 0)
            foreseeEntity(times, entity, entity.owner == self || entity.age >= noticeAge);
    });
    return times;
}

std::vector<Harm> readThreats(int32_t self, int32_t noticeAge) {
    std::vector<Harm> harm(mapCells, Harm::none);
    for (int cell = 0; cell < mapCells; ++cell) {
        if (tileMap.attribute[cell] == attrHazard)
            harm[cell] = Harm::hazard;
        else if (tileMap.attribute[cell] == attrDeadly)
            harm[cell] = Harm::deadly;
    }
    forEachEntity([&](const Entity& entity) {
        if (entity.alive != 0)
            markEntity(harm, entity, entity.owner == self || entity.age >= noticeAge);
    });
    return harm;
}

namespace {

// The cell a jump pad stands in; -1 for one off the map.
int padCell(const Entity& pad) {
    const int column = pad.x / cellSize;
    const int row = pad.y / cellSize - 1;
    if (column < 0 || column >= mapColumns || row < 0 || row >= mapRows)
        return -1;
    return row * mapColumns + column;
}

// Calls `visit` with every jump pad in play.
template <typename Visit> void forEachPad(Visit visit) {
    forEachEntity([&](const Entity& entity) {
        const auto* pad = dynamic_cast<const JumpPad*>(&entity);
        if (pad && entity.alive != 0)
            visit(*pad);
    });
}

} // namespace

void addRestingPads(HarmTimes& times) {
    forEachPad([&](const JumpPad& pad) {
        const int cell = padCell(pad);
        if (pad.age > 0 && cell >= 0)
            times.add(cell, 0, pad.age + padSpare);
    });
}

bool jumpPadIn(int cell) {
    bool found = false;
    forEachPad([&](const JumpPad& pad) { found = found || padCell(pad) == cell; });
    return found;
}
