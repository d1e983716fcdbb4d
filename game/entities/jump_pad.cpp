// Jump pads: a throw of every player in play on the pad, then 70 updates of rest drawn pressed.
#include "entities/jump_pad.h"

#include "entities/sounds.h"
#include "platform/assets.h"
#include "platform/sound.h"
#include "players/player.h"
#include "render/blit.h"

namespace {

constexpr int32_t restUpdates = 70;
constexpr double throwSpeed = -10.0;

} // namespace

JumpPad::JumpPad(int32_t startX, int32_t startY, int32_t padFrame) {
    x = startX;
    y = startY;
    frame = padFrame;
    age = 0;
}

void JumpPad::update() {
    if (age != 0) {
        --age;
        return;
    }
    // Everybody on the pad in this update goes up together.
    for (int i = 0; i < playerCount; ++i) {
        Player& player = *players[i];
        if (player.respawnTimer > 0 || pixelGap(x, player.x) >= jumpPadReach ||
            pixelGap(y, player.y) >= jumpPadReach)
            continue;
        player.fallDistance = 0;
        player.vy = throwSpeed;
        age = restUpdates;
        playSound(jumpPadSound, machineryChannel);
    }
}

void JumpPad::draw() {
    drawSprite(x - 10, y - 10, images[itemSheet], age != 0 ? frame + 1 : frame);
}
