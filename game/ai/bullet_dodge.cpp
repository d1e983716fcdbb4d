// Bullets seen late but led in full: their flight is a straight line.
#include "ai/bullet_dodge.h"

#include "ai/weapon_use.h"
#include "entities/bullet.h"
#include "entities/entity.h"
#include "players/player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A bullet hits a fighter whose centre lies within this many pixels of it both ways.
constexpr int hitReach = 10;

// Whether `bullet`, after `updates` more, is within a hit's reach of a fighter whose centre is at (x, y),
// and nothing stops it on the way.
bool hitsAt(const SeenBullet& bullet, int updates, double x, double y) {
    const int32_t bulletX = static_cast<int32_t>(bullet.x + bullet.vx * updates);
    return pixelGap(bulletX, x) < hitReach && pixelGap(bullet.y, y) < hitReach &&
           clearRow(bullet.x, x, bullet.y);
}

// Whether `bullet` still flies toward a fighter at x.
bool flyingAt(const SeenBullet& bullet, double x) {
    return (bullet.vx > 0 && bullet.x < x + hitReach) || (bullet.vx < 0 && bullet.x > x - hitReach);
}

// Calls `visit` with every bullet in flight.
template <typename Visit> void forEachBullet(Visit visit) {
    forEachEntity([&](Entity& entity) {
        if (dynamic_cast<const Bullet*>(&entity) && entity.alive != 0 && entity.age == 0)
            visit(&entity);
    });
}

} // namespace

std::vector<SeenBullet> bulletsOf(int32_t owner) {
    std::vector<SeenBullet> shots;
    forEachBullet([&](const Entity* bullet) {
        if (bullet->owner == owner)
            shots.push_back({bullet->x, bullet->y, bullet->vx});
    });
    return shots;
}

bool shotAt(const std::vector<SeenBullet>& bullets, double x, double y) {
    return std::any_of(bullets.begin(), bullets.end(), [&](const SeenBullet& bullet) {
        return flyingAt(bullet, x) && pixelGap(bullet.y, y) < hitReach && clearRow(bullet.x, x, bullet.y);
    });
}

std::vector<SeenBullet> BulletWatch::look(int32_t self, int noticeFrames) {
    std::vector<Tracked> now;
    std::vector<SeenBullet> seen;
    forEachBullet([&](Entity* entity) {
        if (entity->owner == self)
            return;
        // The same bullet as at the look before when it stands one update's flight further on.
        auto before = std::find_if(tracked.begin(), tracked.end(), [&](const Tracked& old) {
            return old.bullet == entity &&
                   std::abs(old.x + static_cast<int32_t>(entity->vx) - entity->x) <= 1;
        });
        const int frames = before == tracked.end() ? 0 : before->frames + 1;
        now.push_back({entity, entity->x, frames});
        if (frames >= noticeFrames)
            seen.push_back({entity->x, entity->y, entity->vx});
    });
    tracked = std::move(now);
    return seen;
}

bool bulletComing(const Player& self, const std::vector<SeenBullet>& bullets, int within) {
    for (const SeenBullet& bullet : bullets)
        if (flyingAt(bullet, self.x))
            for (int update = 1; update <= within; ++update)
                if (hitsAt(bullet, update, self.x, self.y))
                    return true;
    return false;
}

bool jumpClears(const Player& self, const std::vector<SeenBullet>& bullets,
                const std::vector<int16_t>& heights) {
    for (const SeenBullet& bullet : bullets) {
        if (!flyingAt(bullet, self.x))
            continue;
        // Past the jump it stands where it stood, until the bullet has gone by.
        const int passes =
            static_cast<int>((std::abs(self.x - bullet.x) + hitReach) / std::abs(bullet.vx)) + 1;
        const int updates = std::max(static_cast<int>(heights.size()), passes);
        for (int update = 1; update <= updates; ++update) {
            const double y = update <= static_cast<int>(heights.size()) ? heights[update - 1] : self.y;
            if (hitsAt(bullet, update, self.x, y))
                return false;
        }
    }
    return true;
}
