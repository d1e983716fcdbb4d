// Body pieces: movement that tests only the horizontal step, and the debris rule.
#include "entities/gib.h"

#include "entities/grenade.h"
#include "map/tilemap.h"
#include "platform/assets.h"
#include "render/blit.h"

#include <new>

int32_t gibCount;

namespace {

constexpr int32_t debrisKept = 200;    // old pieces vanish only while more than this many lie around
constexpr int32_t debrisOldAge = 1500; // and only once older than this
constexpr float gravity = 0.2f;
constexpr float fastestFall = 6;

} // namespace

Gib::Gib(int32_t startX, int32_t startY, int32_t startVx, int32_t startVy, int32_t pieceFrame) {
    ++gibCount;
    x = startX;
    y = startY;
    vx = static_cast<float>(startVx);
    vy = static_cast<float>(startVy);
    frame = pieceFrame;
    age = 0;
}

Gib::~Gib() {
    --gibCount;
}

bool debrisRuleRemoves(int32_t oldAge) {
    return oldAge > debrisOldAge && gibCount > debrisKept;
}

void Gib::update() {
    // Only the sideways step is tested, so a falling piece sinks part-way into the floor and then stays,
    // its vx flipping every frame.
    const int nextX = static_cast<int>(static_cast<double>(x) + vx);
    if (isPassable(nextX, y)) {
        x = nextX;
        y = static_cast<int>(static_cast<double>(y) + vy);
        vy += gravity;
        if (vy > fastestFall)
            vy = fastestFall;
    } else {
        vx = -vx;
        vy = 0;
    }
    // The count falls as the piece is freed, right after this update, before the next piece looks.
    if (debrisRuleRemoves(age++))
        alive = 0;
}

void Gib::draw() {
    drawSprite(x - 10, y - 10, images[fighterSheet], frame);
}

void spawnGib(int32_t x, int32_t y, float vx, float vy, int32_t frame, int32_t explosive, int32_t owner) {
    // Without memory for the piece the death goes on without it.
    if (explosive != 0)
        new (std::nothrow) Grenade(x, y, static_cast<int32_t>(vx), static_cast<int32_t>(vy), frame, owner);
    else
        new (std::nothrow) Gib(x, y, static_cast<int32_t>(vx), static_cast<int32_t>(vy), frame);
}
