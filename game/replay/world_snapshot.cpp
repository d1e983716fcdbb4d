// Saving the world into plain copies and rebuilding it from them.
#include "replay/world_snapshot.h"

#include "entities/bomb.h"
#include "entities/bullet.h"
#include "entities/crusher.h"
#include "entities/effect.h"
#include "entities/gib.h"
#include "entities/grenade.h"
#include "entities/jump_pad.h"
#include "map/level_start.h"
#include "random/random.h"

#include <cstdio>
#include <cstdlib>
#include <new>

WorldSnapshot::EntityCopy WorldSnapshot::copyOf(const Entity& e) {
    EntityCopy copy{Kind::gib, e, {0, 0, 0}, nullptr};
    if (const auto* bomb = dynamic_cast<const Bomb*>(&e)) {
        copy.kind = Kind::bomb;
        copy.own[0] = bomb->blinkCounter;
    } else if (const auto* bullet = dynamic_cast<const Bullet*>(&e)) {
        copy.kind = Kind::bullet;
        copy.own[0] = bullet->facing;
    } else if (const auto* crusher = dynamic_cast<const Crusher*>(&e)) {
        copy.kind = Kind::crusher;
        copy.own[0] = crusher->direction;
    } else if (const auto* effect = dynamic_cast<const Effect*>(&e)) {
        copy.kind = Kind::effect;
        copy.own[0] = effect->framesLeft;
        copy.own[1] = effect->delay;
        copy.own[2] = effect->countdown;
        copy.sheet = effect->sheet;
    } else if (dynamic_cast<const Gib*>(&e)) {
        copy.kind = Kind::gib;
    } else if (const auto* grenade = dynamic_cast<const Grenade*>(&e)) {
        copy.kind = Kind::grenade;
        copy.own[0] = grenade->bodyPiece;
        copy.sheet = grenade->sheet;
    } else if (dynamic_cast<const JumpPad*>(&e)) {
        copy.kind = Kind::jumpPad;
    } else {
        // A kind the snapshot cannot make again would be lost on the first rollback.
        std::fputs("A world snapshot met an entity of no known kind\n", stderr);
        std::abort();
    }
    return copy;
}

// Each kind is made by its own constructor, which links it in, and then given every saved field; what
// a constructor does besides (the debris count a body piece adds) is put right by the counters'
// restore after the whole list.
Entity* WorldSnapshot::rebuild(const EntityCopy& copy) {
    const EntityState& b = copy.base;
    Entity* made = nullptr;
    switch (copy.kind) {
    case Kind::bomb:
        if (auto* bomb = new (std::nothrow) Bomb(b.x, b.y, b.owner)) {
            bomb->blinkCounter = copy.own[0];
            made = bomb;
        }
        break;
    case Kind::bullet:
        if (auto* bullet = new (std::nothrow) Bullet(b.x, b.y, copy.own[0], b.owner)) {
            bullet->facing = copy.own[0];
            made = bullet;
        }
        break;
    case Kind::crusher:
        if (auto* crusher = new (std::nothrow) Crusher(b.x, b.y, b.frame)) {
            crusher->direction = copy.own[0];
            made = crusher;
        }
        break;
    case Kind::effect:
        if (auto* effect = new (std::nothrow) Effect) {
            effect->framesLeft = copy.own[0];
            effect->delay = copy.own[1];
            effect->countdown = copy.own[2];
            effect->sheet = copy.sheet;
            made = effect;
        }
        break;
    case Kind::gib:
        made = new (std::nothrow) Gib(b.x, b.y, 0, 0, b.frame);
        break;
    case Kind::grenade:
        if (auto* grenade = new (std::nothrow) Grenade(b.x, b.y, 0, b.frame, b.owner)) {
            grenade->bodyPiece = copy.own[0] != 0;
            grenade->sheet = copy.sheet;
            made = grenade;
        }
        break;
    case Kind::jumpPad:
        made = new (std::nothrow) JumpPad(b.x, b.y, b.frame);
        break;
    }
    if (made)
        static_cast<EntityState&>(*made) = b;
    return made;
}

void WorldSnapshot::save() {
    players_.clear();
    for (int32_t i = 0; i < playerCount && i < maxPlayers; ++i)
        players_.push_back(*players[i]);
    entities_.clear();
    forEachEntity([&](const Entity& entity) { entities_.push_back(copyOf(entity)); });
    map_ = tileMap;
    frameCounter_ = frameCounter;
    random_ = randomState();
    gibCount_ = gibCount;
    spawnPointCount_ = spawnPointCount;
    statistics_ = statisticsState();
}

void WorldSnapshot::restore() const {
    for (size_t i = 0; i < players_.size() && static_cast<int32_t>(i) < playerCount; ++i)
        static_cast<PlayerState&>(*players[i]) = players_[i];
    while (entityHead)
        removeEntity(entityHead);
    // A new entity is linked in right after the head: the first copy becomes the head, and the others,
    // made from the last back, each push the ones made before it one place on.
    if (!entities_.empty()) {
        rebuild(entities_.front());
        for (size_t i = entities_.size() - 1; i > 0; --i)
            rebuild(entities_[i]);
    }
    tileMap = map_;
    frameCounter = frameCounter_;
    seedRandom(random_);
    gibCount = gibCount_;
    spawnPointCount = spawnPointCount_;
    restoreStatistics(statistics_);
}

size_t WorldSnapshot::bytes() const {
    return sizeof *this + players_.capacity() * sizeof(PlayerState) +
           entities_.capacity() * sizeof(EntityCopy);
}
