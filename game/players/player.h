// The fighter record, the table of players, spawn points and the respawn countdown.
#pragma once

#include "map/tilemap.h"

#include <cstdint>

// Weapon codes; each is also the weapon's block of four frames in the weapon sheet.
enum WeaponCode : int32_t {
    weaponNone = -1,
    weaponBlow = 0,
    weaponGrenade = 2,
    weaponBomb = 3,
    weaponGun = 4,
};

// Gear codes.
enum GearCode : int32_t {
    gearNone = 0,
    gearParachute = 1,
    gearJetpack = 2,
};

// Pose codes, the figure's block of two frames (facing right, facing left).
enum PoseCode : int32_t {
    posePlain = 0,
    poseJetpack = 1,
    poseJetpackThrust = 2,
    poseParachute = 3,
    poseParachuteOpen = 4,
};

// Parachute states kept in gearCharge.
constexpr int32_t parachuteFolded = 1;
constexpr int32_t parachuteOpen = 2;
// The parachute opens once its carrier has fallen more than this many pixels.
constexpr int32_t parachuteOpensAfter = 100;

constexpr int32_t fullHealth = 100;
constexpr int32_t respawnFrames = 100;

// Everything a fighter is made of, apart from its place in the table: plain values a snapshot of the
// world copies.
struct PlayerState {
    int32_t health = fullHealth;
    int32_t respawnTimer = 0; // above 0 while the player waits out of play
    int32_t fireCooldown = 0;
    int32_t fireAnimTimer = 0;
    int32_t weapon = weaponNone;
    int32_t facing = 0;   // 0 right, 1 left
    int32_t runFrame = 0; // 0..3 running, 4 in the air
    int32_t ammo = 20;
    int32_t fallDistance = 0;
    int32_t pose = posePlain;
    int32_t gear = gearNone;
    int32_t gearCharge = 0; // jetpack fuel, or the parachute's state
    int32_t index = 0;
    int32_t explosiveBody = 0;
    int32_t picture = 0; // block of 16 frames in the fighter sheet
    int32_t score = 0;
    double x = 0; // centre of the 20 x 20 figure
    double y = 0;
    double vx = 0; // own speed, from running
    double vy = 0;
    double pushVx = 0; // speed given by blows
};

struct Player : PlayerState {
    // Fills every field, enters the player in the table and puts it on a spawn point; the level must
    // have been started.
    Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
};

constexpr int maxPlayers = 20;

// The players in creation order; the match creates two.
extern Player* players[maxPlayers];
extern int32_t playerCount;

// Puts the player on a random spawn point, or in the middle of the screen when the level has none.
void pickSpawn(Player& player);

// Puts the player on spawn point n (0-based, row by row); a point that does not exist leaves it where it is.
void placeAtSpawn(Player& player, int n);

// Frees every player and empties the table. The match keeps its players for the whole run; tests
// start each case with an empty table.
void removeAllPlayers();

// A double position cut toward zero, as every position handed to an integer routine is.
inline int truncated(double value) {
    return static_cast<int>(value);
}

// The map cell a player stands in; inline, as every player update asks it several times.
inline int playerColumn(const Player& player) {
    return truncated(player.x / cellSize);
}
inline int playerRow(const Player& player) {
    return truncated(player.y / cellSize - 1);
}
