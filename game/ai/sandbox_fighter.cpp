// A sandbox fighter's fields set afresh.
#include "ai/sandbox_fighter.h"

#include "players/player.h"

// Overwrites the fighter in place, so the same one can be placed again for another run; a field
// not assigned here keeps its old value.
void placeSandboxFighter(Player& fighter, double x, double y, double vx, double vy, int32_t gear,
                         int32_t gearCharge) {
    fighter.health = fullHealth;
    fighter.respawnTimer = 0;
    fighter.fireCooldown = 0;
    fighter.fireAnimTimer = 0;
    fighter.weapon = weaponNone;
    fighter.explosiveBody = 0;
    // 1 is left; a vx of exactly 0 faces right.
    fighter.facing = vx < 0 ? 1 : 0;
    fighter.runFrame = 0;
    fighter.fallDistance = 0;
    fighter.pose = posePlain;
    fighter.gear = gear;
    fighter.gearCharge = gearCharge;
    fighter.x = x;
    fighter.y = y;
    fighter.vx = vx;
    fighter.vy = vy;
    fighter.pushVx = 0;
}
