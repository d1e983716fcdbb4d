// Weapons and pickups: the fire step with the blow, and the items a player takes from its cell.
#include "players/weapons.h"

#include "entities/bomb.h"
#include "entities/bullet.h"
#include "entities/grenade.h"
#include "map/tilemap.h"
#include "platform/sound.h"
#include "players/player.h"
#include "players/sounds.h"
#include "statistics/match_statistics.h"

#include <new>

namespace {

constexpr int32_t shotCooldown = 20;
constexpr int32_t shotPose = 15;
constexpr int32_t blowCooldown = 15;
constexpr int32_t blowPose = 10;
constexpr int32_t blowDamage = 10;
constexpr int32_t thrownGrenadeFrame = 24;

// Hits every other player in play whose centre lies within the 19 x 19 square centred 12 pixels
// in front of the attacker.
void strikeBlow(Player& attacker) {
    const int reach = attacker.facing == 0 ? 12 : -12;
    for (int i = 0; i < playerCount; ++i) {
        Player& victim = *players[i];
        if (victim.index == attacker.index || victim.respawnTimer > 0)
            continue;
        const int dx = truncated(attacker.x + reach - victim.x);
        const int dy = truncated(attacker.y - victim.y);
        if (dx <= -10 || dx >= 10 || dy <= -10 || dy >= 10)
            continue;
        victim.pushVx += 3 - 6 * attacker.facing;
        victim.health -= blowDamage;
        noteHarm(victim, Harm::blow, attacker.index);
        // The kill is credited now; the victim dies at the end of its own next update.
        if (victim.health <= 0) {
            ++attacker.score;
            noteKill(attacker.index, victim);
            playSound(killSound, 1);
        }
        playSound(blowHitSound, 0);
    }
}

} // namespace

void fireWeapon(Player& player) {
    if (player.fireCooldown != 0 || player.ammo <= 0)
        return;
    player.fireAnimTimer = shotPose;
    player.fireCooldown = shotCooldown;
    // No shot uses up ammunition: a weapon lasts until its holder dies. The world list owns what is
    // thrown; without memory for it the shot is lost, but its sound still plays.
    const int x = truncated(player.x);
    const int y = truncated(player.y);
    if (player.weapon != weaponNone)
        noteShot(player);
    switch (player.weapon) {
    case weaponBlow:
        player.fireAnimTimer = blowPose;
        player.fireCooldown = blowCooldown;
        playSound(swingSound, 0);
        strikeBlow(player);
        break;
    case weaponGrenade:
        new (std::nothrow) Grenade(x, y, player.facing, thrownGrenadeFrame, player.index);
        playSound(throwSound, 0);
        break;
    case weaponBomb:
        new (std::nothrow) Bomb(x, y, player.index);
        playSound(bombDropSound, 0);
        break;
    case weaponGun:
        new (std::nothrow) Bullet(x, y, player.facing, player.index);
        playSound(gunshotSound, 0);
        break;
    default:
        break;
    }
}

bool pickUpItem(Player& player, int column, int row) {
    const int item = itemAt(column, row);
    // Most cells hold nothing to take; every update asks.
    if (item < itemBlow || item > itemHealth)
        return false;
    notePickup(player, item);
    switch (item) {
    case itemBlow:
        player.weapon = weaponBlow;
        player.ammo = 20;
        return true;
    case itemBombs:
        player.weapon = weaponBomb;
        player.ammo = 20;
        return true;
    case itemGrenades:
        player.weapon = weaponGrenade;
        player.ammo = 30;
        return true;
    case itemGun:
        player.weapon = weaponGun;
        player.ammo = 20;
        return true;
    case itemExplosiveBody:
        player.explosiveBody = 1;
        return true;
    case itemJetpack:
        player.gear = gearJetpack;
        player.gearCharge = 500;
        return true;
    case itemParachute:
        player.gear = gearParachute;
        player.gearCharge = parachuteFolded;
        return true;
    case itemHealth:
        // Health goes at once, even at full health; the cap comes after the cell's hazards.
        player.health += 50;
        setItem(column, row, 0);
        playSound(healthSound, 0);
        return false;
    default:
        return false;
    }
}

void removePickedItem(const Player& player) {
    setItem(playerColumn(player), playerRow(player), 0);
    playSound(pickupSound, 0);
}
