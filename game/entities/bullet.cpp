// Bullets: flight with a look-ahead of two steps, hits, sticking, the debris rule and lost walls.
#include "entities/bullet.h"

#include "entities/gib.h"
#include "entities/sounds.h"
#include "map/tilemap.h"
#include "platform/assets.h"
#include "platform/sound.h"
#include "players/damage.h"
#include "players/player.h"
#include "render/blit.h"
#include "statistics/match_statistics.h"

namespace {

constexpr int bulletDamage = 15;
constexpr int hitReach = 10;
constexpr int flyingFrame = 36;
constexpr int stuckFrame = 46;

} // namespace

Bullet::Bullet(int32_t startX, int32_t startY, int32_t shooterFacing, int32_t shooter)
    : facing(shooterFacing) {
    owner = shooter;
    age = 0;
    vx = static_cast<float>(3 - 6 * shooterFacing);
    y = startY;
    x = static_cast<int32_t>(static_cast<double>(startX) + vx);
}

Bullet::~Bullet() {
    if (age > 0)
        --gibCount;
}

void Bullet::update() {
    if (age == 0) {
        x = static_cast<int32_t>(static_cast<double>(x) + vx);
        if (!isPassable(aheadX(), y)) {
            age = 1;
            ++gibCount;
            playSound(knockSound, knockChannel);
        }
        // A bullet that has just stuck still hits whoever stands within reach.
        for (int i = 0; i < playerCount; ++i) {
            Player& player = *players[i];
            if (player.index == owner || player.respawnTimer > 0)
                continue;
            if (pixelGap(x, player.x) < hitReach && pixelGap(y, player.y) < hitReach) {
                noteHarm(player, Harm::gun, owner);
                damageFromOwner(player, bulletDamage, owner);
                alive = 0;
                playSound(knockSound, knockChannel);
            }
        }
    } else if (debrisRuleRemoves(age++)) {
        alive = 0;
    }
    // The wall it sticks in can be taken away (a crusher clears its shaft): then it vanishes.
    if (age > 0 && isPassable(aheadX(), y))
        alive = 0;
}

int Bullet::aheadX() const {
    return static_cast<int>(static_cast<double>(x) + 2 * vx);
}

void Bullet::draw() {
    drawSprite(x - 10, y - 10, images[weaponSheet], (age == 0 ? flyingFrame : stuckFrame) + facing);
}
