// The jump played by the player update on a sandbox copy of the level.
#include "ai/jump_flight.h"

#include "ai/sandbox_fighter.h"
#include "ai/world_sandbox.h"
#include "entities/entity.h"
#include "players/movement.h"
#include "players/player.h"

#include <algorithm>

namespace {

// A jetpack's thrust lifts about 1.8 pixels an update: this many updates take it some three rows up.
constexpr int jetpackPress = 32;
constexpr int32_t fullJetpack = 500;
// Longer than any jump or flight takes to come down again.
constexpr int longestFlight = 150;
// At rest: two updates without moving.
constexpr int stillUpdates = 2;

} // namespace

int jumpPressFrames(int32_t gear) {
    return gear == gearJetpack ? jetpackPress : 1;
}

std::vector<int16_t> straightJumpHeights(double x, double y, int32_t gear) {
    std::vector<int16_t> heights;
    WorldSandbox sandbox;
    Player& fighter = sandbox.fighter();
    placeSandboxFighter(fighter, x, y, 0, 0, gear, gear == gearJetpack ? fullJetpack : 0);
    const int press = jumpPressFrames(gear);
    int still = 0;
    for (int update = 0; update < longestFlight && still < stillUpdates; ++update) {
        const double before = fighter.y;
        updateAll();
        updatePlayer(fighter, false, false, update < press, false);
        if (fighter.respawnTimer > 0 || fighter.health < fullHealth)
            break;
        still = update >= press && fighter.vy == 0 && fighter.y == before ? still + 1 : 0;
        heights.push_back(static_cast<int16_t>(fighter.y));
    }
    // The updates at rest after landing are no part of the jump.
    heights.resize(heights.size() - std::min<size_t>(heights.size(), still));
    return heights;
}
