// The list of the world's state, read from where the play code keeps it, in a fixed order.
#include "replay/world_state.h"

#include "entities/bomb.h"
#include "entities/bullet.h"
#include "entities/crusher.h"
#include "entities/effect.h"
#include "entities/entity.h"
#include "entities/gib.h"
#include "entities/grenade.h"
#include "entities/jump_pad.h"
#include "map/level_start.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "players/player.h"
#include "random/random.h"

#include <initializer_list>

namespace {

// Turns the live world into one flat run of calls on a visitor, read straight from the globals of
// the play code without changing them. visitWorldState sets the sequence and hands each player to
// visitPlayer and each entity to visitEntity. Order and type are part of the result: moving a line
// changes what a visitor that hashes the run ends up with, even when the world is the same.
enum EntityKind : int32_t {
    kindOther,
    kindBomb,
    kindBullet,
    kindCrusher,
    kindEffect,
    kindGib,
    kindGrenade,
    kindJumpPad
};

// A braced list in a range-for needs elements of one type, so a field of another type can't join
// either list unconverted; it needs its own call, which also picks the matching overload of value.
void visitPlayer(WorldStateVisitor& visit, const Player& p) {
    for (int32_t v :
         {p.health, p.respawnTimer, p.fireCooldown, p.fireAnimTimer, p.weapon, p.facing, p.runFrame, p.ammo,
          p.fallDistance, p.pose, p.gear, p.gearCharge, p.index, p.explosiveBody, p.picture, p.score})
        visit.value(v);
    for (double v : {p.x, p.y, p.vx, p.vy, p.pushVx})
        visit.value(v);
}

void visitEntity(WorldStateVisitor& visit, const Entity& e) {
    for (int32_t v : {e.alive, e.age, e.x, e.y, e.passable, e.owner, e.frame})
        visit.value(v);
    visit.value(e.vx);
    visit.value(e.vy);
    // The first cast that succeeds decides, so a kind derived from another listed here would have
    // to be tested before it. The kind goes ahead of the own fields to keep equal numbers apart: a
    // bomb with blinkCounter 1 gives 1, 1 and a bullet with facing 1 gives 2, 1.
    if (const auto* bomb = dynamic_cast<const Bomb*>(&e)) {
        visit.value(int32_t{kindBomb});
        visit.value(bomb->blinkCounter);
    } else if (const auto* bullet = dynamic_cast<const Bullet*>(&e)) {
        visit.value(int32_t{kindBullet});
        visit.value(bullet->facing);
    } else if (const auto* crusher = dynamic_cast<const Crusher*>(&e)) {
        visit.value(int32_t{kindCrusher});
        visit.value(crusher->direction);
    } else if (const auto* effect = dynamic_cast<const Effect*>(&e)) {
        visit.value(int32_t{kindEffect});
        for (int32_t v : {effect->framesLeft, effect->delay, effect->countdown})
            visit.value(v);
    } else if (dynamic_cast<const Gib*>(&e)) {
        visit.value(int32_t{kindGib});
    } else if (const auto* grenade = dynamic_cast<const Grenade*>(&e)) {
        visit.value(int32_t{kindGrenade});
        visit.value(int32_t{grenade->bodyPiece});
    } else if (dynamic_cast<const JumpPad*>(&e)) {
        visit.value(int32_t{kindJumpPad});
    } else {
        // An entity of an unlisted kind shows as 0 after its base fields; differences in its own
        // fields stay invisible.
        visit.value(int32_t{kindOther});
    }
}

} // namespace

void visitWorldState(WorldStateVisitor& visit) {
    visit.value(playerCount);
    for (int32_t i = 0; i < playerCount && i < maxPlayers; ++i)
        visitPlayer(visit, *players[i]);
    // Counted during the walk, so the total can only follow the entities.
    int32_t entities = 0;
    forEachEntity([&](const Entity& entity) {
        visitEntity(visit, entity);
        ++entities;
    });
    visit.value(entities);
    // sizeof covers a whole layer only while these members are arrays; for a pointer it would give
    // the pointer's size.
    visit.bytes(tileMap.wall, sizeof tileMap.wall);
    visit.bytes(tileMap.item, sizeof tileMap.item);
    visit.bytes(tileMap.attribute, sizeof tileMap.attribute);
    visit.bytes(tileMap.regrowTimer, sizeof tileMap.regrowTimer);
    visit.value(frameCounter);
    visit.value(randomState());
    visit.value(gibCount);
    visit.value(spawnPointCount);
}
