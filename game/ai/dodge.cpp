// The dodge reads only the looks at the other fighter and the level around the fighter.
#include "ai/dodge.h"

#include "ai/sandbox_fighter.h"
#include "ai/world_sandbox.h"
#include "entities/entity.h"
#include "map/tilemap.h"
#include "players/movement.h"
#include "players/player.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A stomp needs the two centres within 5 pixels across; a little more gives room to react.
constexpr int acrossReach = 14;
constexpr int aboveReach = 5 * cellSize;
constexpr int probe = 12;
constexpr int fallStep = 4;
// A stomp's reach (within 5 pixels across, less than 10 above), widened by the slack of a look ahead.
constexpr int stompAcross = 5 + 4;
constexpr int stompAbove = 10 + 4;

// Whether a fighter whose centre is at (x, topY) can fall onto one whose centre is at bottomY: no wall
// between the one's feet and the other's head.
bool openBetween(double x, double topY, double bottomY) {
    for (double y = topY + cellSize / 2; y < bottomY - cellSize / 2; y += fallStep)
        if (!isPassable(truncated(x), truncated(y)))
            return false;
    return true;
}

} // namespace

bool underFoot(const Player& self, const SeenFighter& seen, const SeenFighter& before) {
    if (!seen.inPlay || !before.inPlay || self.vy != 0)
        return false;
    const double above = self.y - seen.y;
    // A fighter keeping still up there (on a ladder, a ledge) lands on nobody until it starts to fall;
    // close above, it may start any moment, unless it hangs on a ladder, where nothing pulls it down.
    const bool falling = seen.y > before.y;
    const bool onLadder =
        itemAt(truncated(seen.x / cellSize), truncated(seen.y / cellSize - 1)) == itemLadder;
    return std::fabs(seen.x - self.x) < acrossReach && above > cellSize / 2 && above < aboveReach &&
           (falling || (above < 2 * cellSize && !onLadder)) && openBetween(seen.x, seen.y, self.y);
}

SeenFighter landingOn(const Player& self, const std::vector<SeenFighter>& path, int lead, int ahead) {
    if (path.size() <= static_cast<size_t>(lead + ahead) || !path[0].inPlay || self.vy != 0)
        return {};
    SeenFighter last = path[lead];
    for (int frame = 1; frame <= ahead; ++frame) {
        const SeenFighter& next = path[lead + frame];
        const double above = self.y - next.y;
        const double movedX = self.x + self.vx * frame;
        const bool across =
            std::fabs(next.x - self.x) < acrossReach || std::fabs(next.x - movedX) < acrossReach;
        if (next.y > last.y && above > 0 && above < cellSize && across && openBetween(next.x, next.y, self.y))
            return next;
        last = next;
    }
    return {};
}

namespace {

// The frames `self`, pressing what `presses` gives for each frame from 0 on, played by the player update,
// goes before the fighter coming along `path` (from `lead` on) comes down on it; `ahead` + 1 when it
// never does within them, 0 when the presses kill it.
template <typename Presses>
int framesClear(const Player& self, const Presses& presses, const std::vector<SeenFighter>& path, int lead,
                int ahead) {
    WorldSandbox sandbox;
    Player& fighter = sandbox.fighter();
    placeSandboxFighter(fighter, self.x, self.y, self.vx, self.vy, self.gear, self.gearCharge);
    fighter.facing = self.facing;
    for (int frame = 1; frame <= ahead; ++frame) {
        const PlayerCommand command = presses(frame - 1);
        updateAll();
        updatePlayer(fighter, command.left, command.right, command.jump, false);
        if (fighter.respawnTimer > 0)
            return 0;
        const SeenFighter& other = path[lead + frame];
        const double above = fighter.y - other.y;
        if (other.y > path[lead + frame - 1].y && std::fabs(other.x - fighter.x) < stompAcross && above > 0 &&
            above < stompAbove)
            return frame;
    }
    return ahead + 1;
}

PlayerCommand running(bool right) {
    PlayerCommand command;
    command.right = right;
    command.left = !right;
    return command;
}

} // namespace

PlayerCommand runAside(const Player& self, const std::vector<SeenFighter>& path, int lead, int ahead,
                       const SeenFighter& from) {
    const bool leftOpen = isPassable(truncated(self.x - probe), truncated(self.y));
    const bool rightOpen = isPassable(truncated(self.x + probe), truncated(self.y));
    bool right = from.x < self.x || (from.x == self.x && self.facing == 0);
    if (right && !rightOpen && leftOpen)
        right = false;
    else if (!right && !leftOpen && rightOpen)
        right = true;
    // Rather the way on which the other comes down on it later, or never: running on under a fighter
    // that flies as fast as it runs only meets it where it lands, running back under it passes it.
    if (path.size() > static_cast<size_t>(lead + ahead)) {
        const int leftClear = framesClear(
            self, [](int) { return running(false); }, path, lead, ahead);
        const int rightClear = framesClear(
            self, [](int) { return running(true); }, path, lead, ahead);
        if (leftClear != rightClear)
            right = rightClear > leftClear;
    }
    return running(right);
}

bool moveMeetsFall(const Player& self, const Move& move, int played, const std::vector<SeenFighter>& path,
                   int lead, int ahead) {
    if (path.size() <= static_cast<size_t>(lead + ahead) || !path[lead].inPlay)
        return false;
    auto presses = [&](int frame) {
        return played + frame < move.frames ? moveCommand(move, played + frame) : PlayerCommand{};
    };
    const int clear = framesClear(self, presses, path, lead, ahead);
    return clear > 0 && clear <= std::min(ahead, move.frames - played);
}
