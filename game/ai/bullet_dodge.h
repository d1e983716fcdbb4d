// Jumping over bullets: a bullet flies straight along its row, so one seen coming is as good as
// foreseen, and a fighter standing in its way jumps when the jump takes it over the bullet.
#pragma once

#include <cstdint>
#include <vector>

class Entity;
struct Player;

// A bullet in flight: where it is and how far it flies an update.
struct SeenBullet {
    int32_t x;
    int32_t y;
    float vx;
};

// The bullets in flight that others fired, each seen only once it has flown a reaction time in sight.
class BulletWatch {
  public:
    // Looks at the entity list; the bullets of `self` are left out, and each of the others counts once
    // it has been in flight for `noticeFrames` of these looks.
    std::vector<SeenBullet> look(int32_t self, int noticeFrames);

  private:
    struct Tracked {
        const Entity* bullet;
        int32_t x; // where it was at the look before, to tell a new bullet made where an old one was
        int frames;
    };
    std::vector<Tracked> tracked;
};

// The bullets in flight that `owner` fired, where they are now: a fighter knows its own shots.
std::vector<SeenBullet> bulletsOf(int32_t owner);

// Whether any of `bullets` flies at a fighter whose centre is at (x, y), on its row with nothing between.
bool shotAt(const std::vector<SeenBullet>& bullets, double x, double y);

// Whether any of `bullets` hits `self`, keeping where it is, within `within` updates.
bool bulletComing(const Player& self, const std::vector<SeenBullet>& bullets, int within);

// Whether a straight jump pressed now, whose heights are `heights` (one an update from the press on,
// back where it stands at the end), keeps `self` clear of every one of `bullets`.
bool jumpClears(const Player& self, const std::vector<SeenBullet>& bullets,
                const std::vector<int16_t>& heights);
