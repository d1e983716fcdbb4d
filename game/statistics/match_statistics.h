// What happened in a match, per player: kills by cause, deaths by cause, shots, hits, items, time alive.
// The play code reports its kills, harms, shots and pickups here; nothing here changes the play.
#pragma once

#include <cstdint>

struct Player;

// What last hurt a player, and so what a kill or death is put down to.
enum class Harm : int32_t {
    none,
    blow,
    grenade,
    bomb,
    gun,
    stomp,
    explosiveBody, // the pieces of a body that was carrying one
    hazard,        // hazard and deadly cells
    fall,          // a long fall, or a fall out of the level
    crusher,
};
constexpr int harmCount = 10;

// Items in the order of their codes: club, bombs, grenades, gun, explosive body, jetpack, parachute,
// health.
constexpr int itemKinds = 8;

struct PlayerStatistics {
    int32_t kills[harmCount] = {};  // by the cause of the victim's death (blow .. explosiveBody)
    int32_t deaths[harmCount] = {}; // with no other player to blame, by cause; the rest are deathsByOther
    int32_t deathsByOther = 0;
    int32_t shots = 0;
    int32_t hits = 0; // shots, blows and blasts that hurt the other player
    int32_t items[itemKinds] = {};
    int32_t framesAlive = 0;
    int32_t longestKillRun = 0; // kills without dying in between
    int32_t killRun = 0;
};

struct MatchStatistics {
    PlayerStatistics players[2];
    int32_t frames = 0;
};

extern MatchStatistics matchStatistics;

// What last hurt a player, from whom (-1 for none): what its next kill or death is put down to.
struct LastHarm {
    Harm harm = Harm::none;
    int32_t by = -1;
};

// The counters with what last hurt each player, as a snapshot of the world keeps them.
struct StatisticsState {
    MatchStatistics counts;
    LastHarm lastHarm[2];
};
StatisticsState statisticsState();
void restoreStatistics(const StatisticsState& state);

// Starts counting afresh.
void resetStatistics();

// The victim was hurt by `harm`, from the player whose index is `by` (-1 for none).
void noteHarm(const Player& victim, Harm harm, int32_t by);

// The player whose index is `killer` scored a point for the victim, who was last hurt as noted.
void noteKill(int32_t killer, const Player& victim);

// The player died, of what last hurt it.
void noteDeath(const Player& victim);

// The player used its weapon.
void noteShot(const Player& shooter);

// The player stands on an item it takes; `item` is the cell's item code.
void notePickup(const Player& player, int item);

// One more frame of the match has been played.
void noteMatchFrame();
