// The dodge reads only the looks at the other fighter and the walls beside the fighter.
#include "ai/dodge.h"

#include "map/tilemap.h"
#include "players/player.h"

#include <cmath>
#include <vector>

namespace {

// A stomp needs the two centres within 5 pixels across; a little more gives room to react.
constexpr int acrossReach = 14;
constexpr int aboveReach = 5 * cellSize;
constexpr int probe = 12;
constexpr int fallStep = 4;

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

PlayerCommand runAside(const Player& self, const SeenFighter& seen) {
    const bool leftOpen = isPassable(truncated(self.x - probe), truncated(self.y));
    const bool rightOpen = isPassable(truncated(self.x + probe), truncated(self.y));
    bool right = seen.x < self.x || (seen.x == self.x && self.facing == 0);
    if (right && !rightOpen && leftOpen)
        right = false;
    else if (!right && !leftOpen && rightOpen)
        right = true;
    PlayerCommand command;
    command.right = right;
    command.left = !right;
    return command;
}
