// The player update in its fixed order of steps, with the movement physics between them.
#include "players/movement.h"

#include "map/tilemap.h"
#include "platform/sound.h"
#include "players/damage.h"
#include "players/player.h"
#include "players/sounds.h"
#include "players/weapons.h"
#include "render/blit.h"
#include "statistics/match_statistics.h"

namespace {

// The game has always stepped with these single-precision constants widened to double; the exact
// values decide whether a jump clears a ledge.
constexpr double runStep = 0.8f;
constexpr double gravity = 0.2f;
constexpr double friction = 0.7;
constexpr double pushDecay = 0.99;
constexpr double climbSpeed = -2.0;
constexpr double jumpSpeed = -7.0;
constexpr double thrustSpeed = -2.0;
constexpr double parachuteFall = 2.0;
constexpr double fastestFall = 6.0;
constexpr int32_t deadlyFall = 200;

// Counts down a dead player's wait, refilling its health a point a frame; true while it waits.
bool countDownRespawn(Player& player) {
    if (player.respawnTimer <= 0)
        return false;
    --player.respawnTimer;
    player.health = fullHealth - player.respawnTimer;
    return true;
}

void countDownTimers(Player& player) {
    if (player.gear > gearNone && player.gearCharge <= 0)
        player.gear = gearNone;
    if (player.fireAnimTimer > 0)
        --player.fireAnimTimer;
    if (player.fireCooldown > 0)
        --player.fireCooldown;
    if (player.ammo == 0)
        player.weapon = weaponNone;
}

// A press against the facing only turns the player; a press along it accelerates.
void steer(Player& player, bool left, bool right) {
    if (left) {
        if (player.facing == 1) {
            player.vx -= runStep;
            ++player.runFrame;
        } else {
            player.facing = 1;
        }
    }
    if (right) {
        if (player.facing == 0) {
            player.vx += runStep;
            ++player.runFrame;
        } else {
            player.facing = 0;
        }
    }
}

// Walls are probed 6 pixels beyond where the centre would go, 5 above and 9 below it; a standing
// player probes its left.
void stopAtWalls(Player& player) {
    const int side = player.vx + player.pushVx > 0 ? 6 : -6;
    const int probeX = truncated(player.x + side + player.vx + player.pushVx);
    if (!isPassable(probeX, truncated(player.y - 5)) || !isPassable(probeX, truncated(player.y + 9))) {
        player.vx = 0;
        player.pushVx = 0;
    }
}

void applyFriction(Player& player) {
    player.vx *= friction;
    player.pushVx *= pushDecay;
    if (player.pushVx > -1 && player.pushVx < 1)
        player.pushVx = 0;
}

void land(Player& player) {
    player.y = truncated(player.y) / cellSize * cellSize + cellSize / 2;
    player.vy = 0;
    if (player.fallDistance > deadlyFall) {
        player.health = 0;
        noteHarm(player, Harm::fall, -1);
    }
    if (player.gear == gearParachute && player.gearCharge == parachuteOpen)
        player.gearCharge = parachuteFolded;
    player.fallDistance = 0;
}

void move(Player& player) {
    player.x = (player.vx + player.pushVx) + player.x;
    player.y = player.y + player.vy;
    if (player.vy > 0)
        player.fallDistance = truncated(player.fallDistance + player.vy);
    // Only a falling player stomps.
    if (player.vy > 0 && checkStomp(player))
        player.fallDistance = 0;
}

void jump(Player& player, bool airborne) {
    if (player.gear == gearJetpack) {
        --player.gearCharge;
        player.vy = thrustSpeed;
        player.pose = poseJetpackThrust;
        player.fallDistance = 0;
    } else if (!airborne) {
        player.vy = jumpSpeed;
    }
}

} // namespace

void updatePlayer(Player& player, bool left, bool right, bool jumpHeld, bool fire) {
    if (countDownRespawn(player))
        return;
    countDownTimers(player);
    if (fire)
        fireWeapon(player);

    // The player does not move before its step: its cell holds until then.
    const int column = playerColumn(player);
    const int row = playerRow(player);
    const bool picked = pickUpItem(player, column, row);
    const int attribute = attributeAt(column, row);
    if (attribute == attrHazard) {
        --player.health;
        noteHarm(player, Harm::hazard, -1);
        if (!isChannelPlaying(0))
            playSound(hazardSound, 0);
    } else if (attribute == attrDeadly) {
        noteHarm(player, Harm::hazard, -1);
        // The player already waits on its new spawn point: it must not die twice, take the item
        // there or move in this update.
        killPlayer(player);
        return;
    }
    if (player.health > fullHealth)
        player.health = fullHealth;
    if (picked)
        removePickedItem(player);

    const bool onLadder = itemAt(column, row) == itemLadder;
    const bool headClear = isPassable(truncated(player.x - 5), truncated(player.y + player.vy - 10)) &&
                           isPassable(truncated(player.x + 5), truncated(player.y - 10));
    const bool airborne = isPassable(truncated(player.x - 5), truncated(player.y + player.vy + 10)) &&
                          isPassable(truncated(player.x + 5), truncated(player.y + player.vy + 10)) &&
                          !onLadder;
    if (onLadder && player.vy < climbSpeed)
        player.vy = climbSpeed;

    player.pose = posePlain;
    steer(player, left, right);
    stopAtWalls(player);
    applyFriction(player);

    if (player.runFrame > 3)
        player.runFrame = 0;
    if (airborne)
        player.runFrame = 4;
    if (player.gear == gearJetpack)
        player.pose = poseJetpack;
    if (player.gear == gearParachute)
        player.pose = poseParachute;

    if (airborne)
        player.vy += gravity;
    if (player.gear == gearParachute && player.fallDistance > parachuteOpensAfter) {
        player.fallDistance = 0;
        player.gearCharge = parachuteOpen;
    }
    if (player.gear == gearParachute && player.gearCharge == parachuteOpen) {
        if (player.vy > parachuteFall)
            player.vy = parachuteFall;
        player.pose = poseParachuteOpen;
    }
    if (player.vy > fastestFall)
        player.vy = fastestFall;
    if (player.vy < 0 && !headClear)
        player.vy = 0;

    // Landing snaps to the centre of the row and does not move the player sideways in that frame.
    if (player.vy > 0 && !airborne)
        land(player);
    else
        move(player);

    if (jumpHeld)
        jump(player, airborne);
    if (player.health <= 0 || player.y > screenHeight) {
        if (player.health > 0)
            noteHarm(player, Harm::fall, -1);
        killPlayer(player);
    }
}

bool checkStomp(Player& player) {
    bool killed = false;
    for (int i = 0; i < playerCount; ++i) {
        Player& other = *players[i];
        if (&other == &player || other.respawnTimer > 0)
            continue;
        const int dx = truncated(player.x - other.x);
        if (player.vy > 0 && dx > -5 && dx < 5 && player.y < other.y && other.y - player.y < 10) {
            noteHarm(other, Harm::stomp, player.index);
            killPlayer(other);
            ++player.score;
            noteKill(player.index, other);
            playSound(killSound, 1);
            killed = true;
        }
    }
    return killed;
}
