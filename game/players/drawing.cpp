// Fighters drawn from their pose, facing and running step; status bars with score, health and name.
#include "players/drawing.h"

#include "files/settings.h"
#include "platform/assets.h"
#include "players/player.h"
#include "render/blit.h"
#include "render/font.h"

#include <cstdio>

namespace {

constexpr int canopyFrame = 44;
constexpr int barWidth = 80;

// The weapon frame: four per weapon, facing right then left, the firing pair after the held pair.
void drawWeapon(const Player& player, int dx, int bob) {
    const int frame = player.weapon * 4 + player.facing + (player.fireAnimTimer != 0 ? 2 : 0);
    drawSprite(truncated(player.x - 10 + dx), truncated(player.y - 10 + bob), images[weaponSheet], frame);
}

} // namespace

void drawPlayer(const Player& player) {
    drawStatusBar(player);
    if (player.respawnTimer > 0)
        return;
    int frame = player.picture * 16 + player.facing + player.pose * 2;
    // A running or airborne figure is lifted by half its step.
    const int bob = -player.runFrame / 2;
    int dx = 0;
    if (player.fireAnimTimer != 0) {
        if (player.weapon == weaponGun)
            dx = 4 - 8 * player.facing;
        else if (player.weapon == weaponBlow)
            dx = 8 - 16 * player.facing;
    }
    // Facing left the weapon is held behind the figure, facing right in front of it.
    if (player.facing == 1 && player.weapon >= 0)
        drawWeapon(player, dx, bob);
    if (player.pose == poseParachuteOpen) {
        drawSprite(truncated(player.x - 10 + 8 * player.facing - 4), truncated(player.y - 23),
                   images[weaponSheet], canopyFrame);
        frame -= 2; // the open parachute hangs over the carrying pose
    }
    drawSprite(truncated(player.x - 10), truncated(player.y - 10 + bob), images[fighterSheet], frame);
    if (player.facing == 0 && player.weapon >= 0)
        drawWeapon(player, dx, bob);
}

void drawStatusBar(const Player& player) {
    const int bx = player.index * 380 + 20;
    int width = player.health * 8 / 10;
    if (width > barWidth)
        width = barWidth;
    if (width < 0)
        width = 0;
    fillBlack(bx + 25, 3, barWidth, 14);
    drawRegion(bx + 25, 0, images[healthBarPicture], 0, 0, width, 20);
    drawText(images[displaySlot], gameFont, bx + 110, 10, player.index == 0 ? settings.name1 : settings.name2,
             centreVertically);
    char score[12];
    std::snprintf(score, sizeof score, "%d", player.score);
    drawText(images[displaySlot], gameFont, bx, 10, score, centreVertically);
}
