// The world digest: FNV-1a over every value of the play state, in a fixed order.
#include "replay/world_digest.h"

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
#include "platform/assets.h"
#include "players/player.h"
#include "random/random.h"

#include <cstring>
#include <initializer_list>

namespace {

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

class Digest {
  public:
    void add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ ^= bytes[i];
            value_ *= 1099511628211u;
        }
    }
    void add(int32_t v) { add(&v, sizeof v); }
    void add(uint32_t v) { add(&v, sizeof v); }
    // Floating values by their bits, so that -0 and 0 differ as they would in later arithmetic.
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(&bits, sizeof bits);
    }
    uint64_t value() const { return value_; }

  private:
    uint64_t value_ = 14695981039346656037u;
};

// The image slot a sheet was loaded into; -1 for none or a picture outside the table.
int32_t slotOf(const SDL_Surface* sheet) {
    if (!sheet)
        return -1;
    for (int32_t slot = 0; slot < imageSlotCount; ++slot)
        if (images[slot] == sheet)
            return slot;
    return -2;
}

void addPlayer(Digest& digest, const Player& p) {
    for (int32_t v :
         {p.health, p.respawnTimer, p.fireCooldown, p.fireAnimTimer, p.weapon, p.facing, p.runFrame, p.ammo,
          p.fallDistance, p.pose, p.gear, p.gearCharge, p.index, p.explosiveBody, p.picture, p.score})
        digest.add(v);
    for (double v : {p.x, p.y, p.vx, p.vy, p.pushVx})
        digest.add(v);
}

void addEntity(Digest& digest, Entity& e) {
    for (int32_t v : {e.alive, e.age, e.x, e.y, e.passable, e.owner, e.frame})
        digest.add(v);
    digest.add(e.vx);
    digest.add(e.vy);
    if (const auto* bomb = dynamic_cast<const Bomb*>(&e)) {
        digest.add(int32_t{kindBomb});
        digest.add(bomb->blinkCounter);
    } else if (const auto* bullet = dynamic_cast<const Bullet*>(&e)) {
        digest.add(int32_t{kindBullet});
        digest.add(bullet->facing);
    } else if (const auto* crusher = dynamic_cast<const Crusher*>(&e)) {
        digest.add(int32_t{kindCrusher});
        digest.add(crusher->direction);
    } else if (const auto* effect = dynamic_cast<const Effect*>(&e)) {
        digest.add(int32_t{kindEffect});
        for (int32_t v : {slotOf(effect->sheet), effect->framesLeft, effect->delay, effect->countdown})
            digest.add(v);
    } else if (dynamic_cast<const Gib*>(&e)) {
        digest.add(int32_t{kindGib});
    } else if (const auto* grenade = dynamic_cast<const Grenade*>(&e)) {
        digest.add(int32_t{kindGrenade});
        digest.add(slotOf(grenade->sheet));
        digest.add(int32_t{grenade->bodyPiece});
    } else if (dynamic_cast<const JumpPad*>(&e)) {
        digest.add(int32_t{kindJumpPad});
    } else {
        digest.add(int32_t{kindOther});
    }
}

} // namespace

uint64_t worldDigest() {
    Digest digest;
    digest.add(playerCount);
    for (int32_t i = 0; i < playerCount && i < maxPlayers; ++i)
        addPlayer(digest, *players[i]);
    int32_t entities = 0;
    if (entityHead) {
        Entity* entity = entityHead;
        do {
            addEntity(digest, *entity);
            ++entities;
            entity = entity->next;
        } while (entity != entityHead);
    }
    digest.add(entities);
    digest.add(tileMap.wall, sizeof tileMap.wall);
    digest.add(tileMap.item, sizeof tileMap.item);
    digest.add(tileMap.attribute, sizeof tileMap.attribute);
    digest.add(tileMap.regrowTimer, sizeof tileMap.regrowTimer);
    digest.add(frameCounter);
    digest.add(randomState());
    digest.add(gibCount);
    digest.add(spawnPointCount);
    return digest.value();
}
