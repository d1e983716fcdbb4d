// The computer player's frame: look (a reaction time late), choose where to be, walk there move by
// move, and fire when the shot would hurt.
#include "ai/computer.h"

#include "ai/aim.h"
#include "ai/bullet_dodge.h"
#include "ai/cell_centre.h"
#include "ai/chance.h"
#include "ai/dodge.h"
#include "ai/escape.h"
#include "ai/jump_flight.h"
#include "ai/move_runner.h"
#include "ai/route.h"
#include "ai/sight.h"
#include "ai/threats.h"
#include "ai/weapon_choice.h"
#include "ai/weapon_plan.h"
#include "ai/weapon_use.h"
#include "files/settings.h"
#include "map/tilemap.h"
#include "players/player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace {

// A skill is a person's limits: how late it sees, how far its aim strays, how far ahead it plans.
struct Profile {
    int reactionMs;
    int aimError;    // pixels either way
    int horizon;     // frames of route it looks at
    int idleThought; // frames between second thoughts while it stands
};
constexpr Profile profiles[] = {
    {600, 12, 900, 40}, // easy
    {330, 6, 1500, 12}, // normal
    {120, 1, 3000, 2},  // hard
};

// What the cells are worth to a fighter, in frames of walking it would spend to get there.
constexpr int healthWorth = 1200;
constexpr int weaponWorth = 800;
constexpr int weaponRankWorth = 100; // less for each place further down the planned weapons
constexpr int upgradeWorth = 900;    // for each place a weapon stands above the one in hand
constexpr int jumpAttackCost = 60;   // a shot from a jump is less sure than one standing
constexpr int dropAttackCost = 150;  // a bomb's long fuse gives a fighter that moves time to leave
constexpr int weaponSlots = 5;       // weapon codes run 0..4
// The places the other fighter was seen at lately: a fighter bouncing on a pad or running to and fro is
// fought where it keeps passing, not where the last look caught it.
constexpr int trailEvery = 6;
constexpr int trailLength = 20;
// Seen in one cell this many looks in a row, the other fighter is taken to keep still there.
constexpr size_t stillLooks = 5;
constexpr int gearWorth = 150;
constexpr int attackWorth = 500;
constexpr int chaseWorth = 400;
constexpr int stompWorth = 300;
constexpr int deadlyWorth = -3000;
constexpr int hazardWorth = -100;
constexpr int lineOfFireWorth = -400;
constexpr int underFootWorth = -300;
constexpr int underFootReach = 5 * cellSize;
constexpr int hurtBelow = 70;
constexpr int weakAtOrBelow = 40;
constexpr int missesBeforeWander = 3;
// A move that lands elsewhere this often (a jump started a fraction of a pixel off the centre that
// the move map played it from, a jump pad still resting) is left out of routes for a while: a way
// that works now and then would otherwise keep it going back and forth.
constexpr int missesBeforeShunned = 2;
constexpr int shunnedFrames = 1800;
// This long without pressing anything (standing with nothing to hit and nowhere better to be, waiting
// for harm to pass, gliding down), it tries a way the move map lacks, or hops where it stands, or steers
// its fall: a person never keeps quite still for long.
constexpr int restlessAfter = 120;
constexpr int restlessRetry = 15;
// Off every standing cell with no move under way, it looks for a way back this often.
constexpr int escapeEvery = 8;
// How far ahead it follows a jumping fighter's flight for where it comes down.
constexpr int landingAhead = 20;
// A bullet that will hit it within this many updates is worth a jump over it.
constexpr int bulletAhead = 40;
// How far ahead it plays its own run out from under a fighter that may land on it, each way.
constexpr int dodgeAhead = 40;
// A move under way is played against a falling fighter only while the two are this close.
constexpr int fallWatchReach = 6 * cellSize;
// A move under way is checked against the harm to come this often.
constexpr int recheckEvery = 4;
// The frames a bullet takes to cross the screen, 3 pixels a frame.
constexpr int longestFlight = 640 / 3;
// Once the other fighter has jumped this many of its bullets, it shoots only from where a bullet
// reaches the other before a jump over the last one has come down: the next one meets the landing.
constexpr int jumpedBeforeClosing = 2;

struct Computer {
    bool active = false;
    Profile profile{};
    int reactionFrames = 0;
    Chance chance{1};
    Sight sight;
    MoveRunner runner;
    const MoveMap* map = nullptr;
    int expectedCell = -1;
    int32_t runningMove = -1; // the move map's index of the move the runner plays; -1 for a settle
    int misses = 0;
    int clock = 0; // frames since the start
    struct Missed {
        int32_t move;
        int count;
        int until; // the clock at which it is forgotten
    };
    std::vector<Missed> missed;   // moves that landed elsewhere lately
    std::vector<int32_t> shunned; // those of them left out of routes
    Escape escape;                // presses under way that the move map has no move for
    int escapeFrame = -1;         // how many of them are pressed; -1 when none are under way
    int offFrames = 0;            // frames off every standing cell with no move under way
    int quietFrames = 0;          // frames in a row it has pressed nothing
    int thinkIn = 0;
    std::vector<bool> traps; // per cell, a standing cell the move map leads almost nowhere from
    int aimX = 0;
    int aimY = 0;
    int aimFor = 0;
    SeenFighter lastSeen;           // the look a frame before, for a moving fighter's speed
    std::vector<SeenFighter> trail; // a look every trailEvery frames, the newest last
    int trailIn = 0;
    WeaponPlan weaponPlan;
    Attack attackHere = Attack::none; // how it can hurt the other fighter from the cell it chose to stay on
    int offsetHere = 0;               // and how far right of that cell's centre it stands for it
    int jumpPress = 0;                // updates the jump press of a jump shot is still held
    BulletWatch bullets;
    int shotsJumped = 0;      // of its bullets the other fighter jumped since either last came into play
                              // or the other was last seen hurt
    bool otherRising = false; // the other fighter was seen going up at the look before
    bool closingJump = false; // the jump under way over a bullet carries it toward the other fighter
};

Computer computers[2];

MoveGear gearOf(const Player& self) {
    switch (self.gear) {
    case gearJetpack:
        return MoveGear::jetpack;
    case gearParachute:
        return MoveGear::parachute;
    default:
        return MoveGear::none;
    }
}

int seenCell(const SeenFighter& seen) {
    const int column = truncated(seen.x / cellSize);
    const int row = truncated(seen.y / cellSize - 1);
    if (!seen.inPlay || column < 0 || column >= mapColumns || row < 0 || row >= mapRows)
        return -1;
    return row * mapColumns + column;
}

// Whether a fighter seen at `seen` is on a jump pad's cell, where the pad throws it up.
bool onPad(const SeenFighter& seen) {
    const int cell = seenCell(seen);
    return cell >= 0 && jumpPadIn(cell);
}

// What a weapon item is worth to `self`: any weapon to an empty hand, the best first; another one when
// the weapon in hand hurts from nowhere in reach and this one does; a better one than the one in hand
// that hurts from somewhere in reach (a better weapon that reaches nothing only swaps back and forth,
// and would lead away from the bomb drops that may be all the one in hand can do).
int weaponItemWorth(int weapon, const Player& self, bool armed, const bool reaches[weaponSlots]) {
    if (weapon == weaponNone)
        return 0;
    int value = 0;
    if (self.weapon == weaponNone)
        value += weaponWorth - weaponRankWorth * weaponRank(weapon);
    if (!armed && reaches[weapon] && weapon != self.weapon)
        value += weaponWorth;
    // A better weapon is worth a detour even while the one in hand hurts from somewhere, when it hurts
    // from somewhere too.
    if (self.weapon != weaponNone && weaponRank(weapon) < weaponRank(self.weapon) && reaches[weapon])
        value += upgradeWorth * (weaponRank(self.weapon) - weaponRank(weapon));
    return value;
}

// What standing on `cell` is worth to `self`, who has seen the other fighter at `seen`.
int worth(int cell, const Player& self, const SeenFighter& seen, Harm harm, Attack attack, bool armed,
          const bool reaches[weaponSlots]) {
    const int item = tileMap.item[cell];
    int value = 0;
    if (item == itemHealth && self.health < hurtBelow)
        value += healthWorth - 5 * self.health;
    value += weaponItemWorth(weaponOfItem(item), self, armed, reaches);
    if ((item == itemJetpack || item == itemParachute) && self.gear == gearNone)
        value += gearWorth;
    if (attack == Attack::standing)
        value += attackWorth;
    else if (attack == Attack::jumping)
        value += attackWorth - jumpAttackCost;
    else if (attack == Attack::dropping)
        value += attackWorth - dropAttackCost;
    if (harm == Harm::deadly)
        value += deadlyWorth;
    else if (harm == Harm::hazard)
        value += hazardWorth;
    if (seen.inPlay) {
        const double distance = std::hypot(centreX(cell) - seen.x, centreY(cell) - seen.y);
        // Near, but not on top of it: nothing hits from there but a stomp. A weapon that hurts from
        // afar is better used from a place it hurts from than by closing in.
        const int gap = static_cast<int>(distance);
        const int chase = armed && self.weapon != weaponBlow ? chaseWorth / 4 : chaseWorth;
        value += gap < cellSize ? chase / 2 : std::max(0, chase - gap);
        // Right under the other fighter it may land on it.
        const double below = centreY(cell) - seen.y;
        if (std::fabs(centreX(cell) - seen.x) < cellSize && below > cellSize / 2 && below < underFootReach)
            value += underFootWorth;
        // Landing on the other fighter from above kills it, whatever is in hand.
        if (cell == seenCell(seen) && centreY(cell) > self.y + cellSize / 2)
            value += stompWorth;
        if (self.health <= weakAtOrBelow && seen.weapon == weaponGun &&
            std::fabs(centreY(cell) - seen.y) < cellSize && clearRow(centreX(cell), seen.x, seen.y))
            value += lineOfFireWorth;
    }
    return value;
}

// Where to fight the other fighter: the last look, and the centre of each other cell it passed lately
// (a fighter moving through a cell passes its centre).
std::vector<SeenFighter> targetPlaces(const Computer& computer, const SeenFighter& seen) {
    std::vector<SeenFighter> places{seen};
    std::vector<int> cells{seenCell(seen)};
    for (const SeenFighter& look : computer.trail) {
        const int cell = seenCell(look);
        if (cell >= 0 && std::find(cells.begin(), cells.end(), cell) == cells.end()) {
            cells.push_back(cell);
            places.push_back(look);
            places.back().x = centreX(cell);
            places.back().y = centreY(cell);
        }
    }
    return places;
}

// The bit of `weapon` among a cell's marks; none for no weapon.
uint8_t weaponBit(int weapon) {
    return weapon == weaponNone ? 0 : static_cast<uint8_t>(1u << weapon);
}

// Leaves out the attacks with `weapon` from places the way to which passes another weapon's item: the
// fighter would arrive holding that one.
void dropCrossingCells(std::vector<Attack>& attacks, const Routes& routes, const std::vector<int>& cells,
                       int weapon) {
    for (int cell : cells)
        if ((routes.crosses[cell] & ~weaponBit(weapon)) != 0)
            attacks[cell] = Attack::none;
}

// Leaves out the bomb drops of `attacks`.
void forgetDrops(std::vector<Attack>& attacks) {
    std::replace(attacks.begin(), attacks.end(), Attack::dropping, Attack::none);
}

// The most frames a shot with `weapon` may take to reach a fighter at `seen` that keeps jumping its
// bullets: as long as a jump there stays in the air, less the time it takes to see the jump. From nearer,
// a bullet fired when the jump is seen meets the fighter as it comes down; from farther it is wasted.
// No bound for another weapon, or before the fighter has jumped enough of them.
int longestUsefulShot(const Computer& computer, int weapon, const SeenFighter& seen) {
    if (weapon != weaponGun || computer.shotsJumped < jumpedBeforeClosing || !seen.inPlay)
        return std::numeric_limits<int>::max();
    const int airborne = static_cast<int>(straightJumpHeights(seen.x, seen.y, gearNone).size());
    return airborne - computer.reactionFrames;
}

// Whether a shot with `weapon` from x is wasted on a fighter at `seen`, as longestUsefulShot() has it.
bool outranged(const Computer& computer, int weapon, double x, const SeenFighter& seen) {
    return shotFrames(weapon, x, seen.x) > longestUsefulShot(computer, weapon, seen);
}

// Leaves out the attacks from the cells a shot from which is wasted, as longestUsefulShot() has it; the
// other fighter's jump is played once for all of them.
void dropJumpedShots(std::vector<Attack>& attacks, const Computer& computer, const SeenFighter& seen,
                     const std::vector<int>& cells, int weapon) {
    const int longest = longestUsefulShot(computer, weapon, seen);
    for (int cell : cells)
        if (shotFrames(weapon, centreX(cell), seen.x) > longest)
            attacks[cell] = Attack::none;
}

// Chooses where to stand next and takes up the first move of the way there; no move when the best
// place is where it stands.
void plan(Computer& computer, const Player& self, const SeenFighter& seen, int player) {
    const int from = fighterCell(self);
    const std::vector<Harm> harm = readThreats(player, computer.reactionFrames);
    HarmTimes times = foreseeHarm(player, computer.reactionFrames);
    HarmTimes pads;
    addRestingPads(pads);
    addRestingPads(times);
    // Which other weapon's item lies on each cell: passing it swaps the weapon in hand for that one.
    std::vector<uint8_t> items(mapCells, 0);
    for (int cell = 0; cell < mapCells; ++cell)
        if (self.weapon != weaponNone)
            items[cell] = weaponBit(weaponOfItem(tileMap.item[cell])) & ~weaponBit(self.weapon);
    const Routes routes =
        planRoutes(*computer.map, from, gearOf(self), keepingWeapon(harm, self.weapon),
                   computer.profile.horizon, &times, &computer.traps, &computer.shunned, &items);
    std::vector<int> reached;
    for (int cell = 0; cell < mapCells; ++cell)
        if (routes.cost[cell] >= 0)
            reached.push_back(cell);
    const std::vector<SeenFighter> targets = targetPlaces(computer, seen);
    // A bomb's long fuse gives a fighter that moves all the time it needs to leave: bombs are dropped
    // only on one that keeps to one cell.
    const bool keepsStill = targets.size() == 1 && computer.trail.size() >= stillLooks;
    computer.weaponPlan.carrying(self.gear);
    std::vector<Attack> attacks = computer.weaponPlan.attacks(self.weapon, targets, reached);
    dropSwappingCells(attacks, self.weapon);
    dropCrossingCells(attacks, routes, reached, self.weapon);
    dropJumpedShots(attacks, computer, seen, reached, self.weapon);
    if (!keepsStill)
        forgetDrops(attacks);
    // Read before the plans of other weapons below find their own places.
    const int offsetFrom = computer.weaponPlan.placeOffset(from);
    bool armed = false;
    bool shoots = false; // hurts from somewhere in reach by more than a bomb's drop
    for (int cell : reached) {
        armed = armed || attacks[cell] != Attack::none;
        shoots = shoots || (attacks[cell] != Attack::none && attacks[cell] != Attack::dropping);
    }
    const bool onlyDrops = armed && !shoots;
    // Which other weapons would hurt the other fighter where it keeps passing from somewhere in reach:
    // any, empty-handed or able to hurt only by a bomb's long fuse (or not at all); else the better ones.
    bool reaches[weaponSlots] = {};
    for (int weapon : plannedWeapons)
        if (weapon != self.weapon && (!armed || onlyDrops || weaponRank(weapon) < weaponRank(self.weapon)) &&
            itemInReach(routes, weapon)) {
            std::vector<Attack> with = computer.weaponPlan.attacks(weapon, targets, reached);
            dropSwappingCells(with, weapon);
            dropCrossingCells(with, routes, reached, weapon);
            if (!keepsStill)
                forgetDrops(with);
            for (int cell : reached)
                reaches[weapon] = reaches[weapon] || with[cell] != Attack::none;
        }
    int best = from;
    int bestScore = worth(from, self, seen, harm[from], attacks[from], armed, reaches);
    for (int cell = 0; cell < mapCells; ++cell) {
        if (routes.cost[cell] < 0 || cell == from)
            continue;
        const int score =
            worth(cell, self, seen, harm[cell], attacks[cell], armed, reaches) - routes.cost[cell];
        if (score > bestScore) {
            bestScore = score;
            best = cell;
        }
    }
    computer.attackHere = best == from ? attacks[from] : Attack::none;
    // A first move over a pad that still rests waits for it on the cell's centre.
    if (best == from || passesHarm(*computer.map, routes.firstMove[best], pads, 0)) {
        // Staying: the place was judged from the cell's centre (or, for a bomb drop or a blow, from beside
        // it), so it stands there.
        computer.offsetHere =
            computer.attackHere == Attack::dropping || computer.attackHere == Attack::standing ? offsetFrom
                                                                                               : 0;
        if (!atRestOnCentre(self, computer.offsetHere)) {
            Move settle{};
            settle.from = static_cast<int16_t>(from);
            settle.to = static_cast<int16_t>(from);
            computer.expectedCell = from;
            computer.runningMove = -1;
            computer.runner.begin(settle, computer.offsetHere);
        }
        return;
    }
    const Move& move = computer.map->moves[routes.firstMove[best]];
    computer.expectedCell = move.to;
    computer.runningMove = routes.firstMove[best];
    computer.runner.begin(move);
}

// Counts a move of the move map that landed elsewhere; the second time it is shunned.
void noteMiss(Computer& computer, int32_t move) {
    auto found = std::find_if(computer.missed.begin(), computer.missed.end(),
                              [&](const Computer::Missed& missed) { return missed.move == move; });
    if (found == computer.missed.end())
        found = computer.missed.insert(computer.missed.end(), {move, 0, 0});
    found->until = computer.clock + shunnedFrames;
    if (++found->count == missesBeforeShunned)
        computer.shunned.push_back(move);
}

// Forgets the misses of moves that have worked, or not been tried, for a while.
void forgetMisses(Computer& computer) {
    ++computer.clock;
    for (auto missed = computer.missed.begin(); missed != computer.missed.end();) {
        if (missed->until > computer.clock) {
            ++missed;
            continue;
        }
        computer.shunned.erase(std::remove(computer.shunned.begin(), computer.shunned.end(), missed->move),
                               computer.shunned.end());
        missed = computer.missed.erase(missed);
    }
}

// Whether the other fighter stands on this row a step or two away, where the blow nearly reaches.
bool closeEnoughToStep(const Player& self, const SeenFighter& target) {
    return target.inPlay && std::fabs(target.y - self.y) < cellSize / 2 &&
           std::fabs(target.x - self.x) < 2 * cellSize;
}

// Whether the escape presses anything at all, rather than letting the fighter come to rest by itself.
bool pressesSomething(const Escape& escape) {
    return escape.presses.holdFrames > 0 || escape.presses.jumpFrames > 0;
}

// Whether landing on standing cell `cell` leaves the move map a way on.
bool leadsOn(const Computer& computer, int cell) {
    return !computer.traps[cell];
}

// Looks for presses that bring the fighter to rest on a standing cell and takes them up; false when
// none is safe. Cells that lead on come first. With `avoid` -1 it takes the quickest (pressing nothing
// when that is as good, unless `restless`); with `avoid` the cell it stands on, any way elsewhere,
// chosen by chance, or else a hop in place.
bool startEscape(Computer& computer, const Player& self, int player, int avoid, bool restless = false) {
    const std::vector<Escape> found = findEscapes(
        self, *computer.map, foreseeHarm(player, computer.reactionFrames), avoid >= 0 || restless);
    std::vector<const Escape*> chosen;
    if (avoid < 0) {
        auto rank = [&](const Escape& escape) {
            return std::make_tuple(!leadsOn(computer, escape.to), pressesSomething(escape) != restless,
                                   escape.frames);
        };
        for (const Escape& escape : found)
            if (chosen.empty() || rank(escape) < rank(*chosen[0]))
                chosen.assign(1, &escape);
    }
    // Restless: somewhere else that leads on, or anywhere else, or a hop in place.
    for (int tier = 0; avoid >= 0 && tier < 3 && chosen.empty(); ++tier)
        for (const Escape& escape : found)
            if (pressesSomething(escape) && (tier == 2 || escape.to != avoid) &&
                (tier > 0 || leadsOn(computer, escape.to)))
                chosen.push_back(&escape);
    computer.escapeFrame = chosen.empty() ? -1 : 0;
    if (!chosen.empty())
        computer.escape =
            *chosen[chosen.size() == 1 ? 0 : computer.chance.below(static_cast<int>(chosen.size()))];
    return computer.escapeFrame == 0;
}

// The next press of the escape under way; the escape is over once all its frames are played.
PlayerCommand escapePress(Computer& computer) {
    const PlayerCommand command = moveCommand(computer.escape.presses, computer.escapeFrame++);
    if (computer.escapeFrame >= computer.escape.frames)
        computer.escapeFrame = -1;
    return command;
}

// Whether the move under way will pass, or end, where harm to come is deadly when it gets there.
bool moveTurnsDeadly(const Computer& computer, int player) {
    if (computer.runningMove < 0 || computer.runner.played() % recheckEvery != 0)
        return false;
    return passesHarm(*computer.map, computer.runningMove, foreseeHarm(player, computer.reactionFrames), 0,
                      computer.runner.played());
}

// Whether the move under way, played on from here, comes up under the other fighter as it comes down
// (climbing or jumping into a falling fighter is a stomp). Looked at every few frames while the other
// fighter is near, and before the move's first press.
bool moveMeetsFall(const Computer& computer, const Player& self, const SeenFighter& seen,
                   const SeenFighter& before) {
    const int played = computer.runner.played();
    if (computer.runningMove < 0 || played % recheckEvery != 0 || (played == 0 && !atRestOnCentre(self)) ||
        !seen.inPlay || std::hypot(seen.x - self.x, seen.y - self.y) > fallWatchReach)
        return false;
    return moveMeetsFall(self, computer.map->moves[computer.runningMove], played,
                         leadPath(seen, before, computer.reactionFrames + dodgeAhead),
                         computer.reactionFrames, dodgeAhead);
}

// Whether to jump now over a bullet coming at it: standing on the ground in a bullet's way, when a
// straight jump from here lands back here and takes it over every bullet it has seen.
bool jumpsBullet(const Player& self, const std::vector<SeenBullet>& bullets) {
    if (bullets.empty() || self.vy != 0 || !bulletComing(self, bullets, bulletAhead))
        return false;
    const std::vector<int16_t> heights = straightJumpHeights(self.x, self.y, self.gear);
    return !heights.empty() && heights.back() == static_cast<int16_t>(self.y) &&
           jumpClears(self, bullets, heights);
}

// Off every standing cell with no move under way: thrown by a jump pad, knocked off a move, falling or
// stuck. It presses its way back to a standing cell, looking again every few frames.
PlayerCommand steerOffStanding(Computer& computer, const Player& self, int player) {
    if (computer.offFrames++ % escapeEvery == 0 && startEscape(computer, self, player, -1))
        return escapePress(computer);
    return {};
}

// The moves and turns of this frame; fire is decided apart.
PlayerCommand steer(Computer& computer, const Player& self, const SeenFighter& seen,
                    const SeenFighter& before, const SeenFighter& aimed, int player) {
    if (computer.jumpPress > 0) {
        --computer.jumpPress;
        PlayerCommand command;
        command.jump = true;
        return command;
    }
    if (computer.quietFrames >= restlessAfter &&
        (computer.escapeFrame < 0 || !pressesSomething(computer.escape))) {
        // With no safe way found it looks again a little later.
        computer.quietFrames = restlessAfter - restlessRetry;
        const int cell = fighterCell(self);
        const bool standing = cell >= 0 && computer.map->standing[cell] && atRestOnCentre(self);
        if (startEscape(computer, self, player, standing ? cell : -1, true)) {
            computer.runner.stop();
            return escapePress(computer);
        }
    }
    if (computer.escapeFrame >= 0) {
        // Every few frames it looks again from where it is, against fresh harm.
        if (computer.escapeFrame % escapeEvery != 0 || startEscape(computer, self, player, -1))
            return escapePress(computer);
        return {};
    }
    if (computer.runner.busy()) {
        if (moveMeetsFall(computer, self, seen, before)) {
            // Given up for now, and not counted as a miss: the way is taken up again once it is clear.
            computer.runner.stop();
            computer.expectedCell = -1;
            computer.runningMove = -1;
            computer.thinkIn = 0;
            computer.offFrames = 0;
            return steerOffStanding(computer, self, player);
        }
        if (!moveTurnsDeadly(computer, player))
            return computer.runner.step(self);
        // Given up: away from the harm by whatever presses the sandbox finds safe.
        computer.runner.stop();
        computer.offFrames = 0;
        return steerOffStanding(computer, self, player);
    }
    const int cell = fighterCell(self);
    const bool standing = cell >= 0 && computer.map->standing[cell];
    if (!standing)
        return steerOffStanding(computer, self, player);
    computer.offFrames = 0;
    if (computer.expectedCell >= 0) {
        computer.misses = cell == computer.expectedCell ? 0 : computer.misses + 1;
        if (cell != computer.expectedCell && computer.runningMove >= 0)
            noteMiss(computer, computer.runningMove);
        computer.expectedCell = -1;
        computer.thinkIn = 0;
        if (computer.misses >= missesBeforeWander) {
            computer.misses = 0;
            if (startEscape(computer, self, player, cell))
                return escapePress(computer);
        }
    }
    if (computer.thinkIn-- <= 0) {
        computer.thinkIn = computer.profile.idleThought;
        plan(computer, self, seen, player);
        if (computer.runner.busy())
            return computer.runner.step(self);
    }
    // Standing where it wants to be: it turns to face a fighter it could hit from here.
    PlayerCommand command;
    if (fireHits(self, aimed))
        return command;
    if (computer.attackHere == Attack::jumping && aimed.inPlay) {
        // Its shot lines up on a straight jump from here: it faces the other fighter and jumps when the
        // shot will meet it where it is going (a fighter thrown by a pad crosses the shot's row only now
        // and then).
        const bool faceRight = aimed.x >= self.x;
        if (faceRight != (self.facing == 0)) {
            command.right = faceRight;
            command.left = !faceRight;
        } else {
            const int frames = computer.reactionFrames + computer.weaponPlan.jumpFrames(cell) + longestFlight;
            computer.weaponPlan.carrying(self.gear);
            command.jump = computer.weaponPlan.jumpMeets(
                self.weapon, cell, self.facing, leadPath(seen, before, frames), computer.reactionFrames);
            // A jetpack's thrust is held as the plan played it.
            if (command.jump)
                computer.jumpPress = jumpPressFrames(self.gear) - 1;
        }
        return command;
    }
    if (hitsWhenTurned(self, aimed)) {
        command.right = self.facing == 1;
        command.left = self.facing == 0;
    } else if (self.weapon == weaponBlow && closeEnoughToStep(self, aimed)) {
        // A step toward it (or a turn, when facing away) brings the blow within reach.
        command.right = aimed.x > self.x;
        command.left = aimed.x < self.x;
    }
    return command;
}

// Whether a bomb dropped now, where the plan stands it to drop one, goes off with the other fighter in
// its cross. Judged from the fighter as last seen: the fuse is far longer than any lead.
bool dropFires(Computer& computer, const Player& self, const SeenFighter& seen) {
    return computer.attackHere == Attack::dropping && self.weapon == weaponBomb && self.ammo > 0 &&
           self.fireCooldown == 0 && seen.inPlay && atRestOnCentre(self, computer.offsetHere) &&
           computer.weaponPlan.dropHits(truncated(self.x), truncated(self.y), seen);
}

} // namespace

void startComputer(int player, Skill skill, uint32_t seed, const MoveMap& map) {
    if (player < 0 || player > 1)
        return;
    Computer& computer = computers[player];
    computer = Computer{};
    computer.active = true;
    computer.profile = profiles[static_cast<int>(skill)];
    const int fps = settings.fps >= 1 ? std::min(settings.fps, fastestFps) : 60;
    computer.reactionFrames = computer.profile.reactionMs * fps / 1000;
    computer.chance = Chance(seed * 2654435761u + static_cast<uint32_t>(player + 1) * 40503u);
    computer.sight.start(computer.reactionFrames);
    computer.weaponPlan.start();
    computer.map = &map;
    computer.traps = trapCells(map);
}

int computerReactionFrames(int player) {
    return player == 0 || player == 1 ? computers[player].reactionFrames : 0;
}

void stopComputer(int player) {
    if (player >= 0 && player <= 1)
        computers[player].active = false;
}

PlayerCommand computerCommand(int player) {
    if (player < 0 || player > 1 || player >= playerCount || playerCount < 2 || !computers[player].active)
        return {};
    Computer& computer = computers[player];
    const Player& self = *players[player];
    const SeenFighter seen = computer.sight.look(*players[1 - player]);
    // Where it aims strays from where it saw the other fighter, and wanders once per reaction time.
    if (computer.aimFor-- <= 0) {
        computer.aimX = computer.chance.within(computer.profile.aimError);
        computer.aimY = computer.chance.within(computer.profile.aimError);
        computer.aimFor = computer.reactionFrames;
    }
    const SeenFighter before = computer.lastSeen;
    // One look ahead at where the other fighter is going serves the aim and the dodge alike.
    const int flight = shotFrames(self.weapon, self.x, seen.x);
    const std::vector<SeenFighter> path =
        leadPath(seen, before, computer.reactionFrames + std::max(flight, landingAhead));
    SeenFighter aimed = flight >= 0 ? path[computer.reactionFrames + flight] : seen;
    computer.lastSeen = seen;
    // A fighter seen going up off the row one of its bullets flies along has jumped it, unless a jump
    // pad under it threw it: that rise comes whatever it presses, so it tells nothing of dodging, and a
    // shot from afar still meets it each time the pad holds it.
    const bool rising = seen.inPlay && before.inPlay && seen.y < before.y;
    if (rising && !computer.otherRising && !onPad(before) && shotAt(bulletsOf(player), before.x, before.y))
        ++computer.shotsJumped;
    computer.otherRising = rising;
    // Seen hurt, the other fighter does not jump all it is sent; the count starts over, as it does when
    // either fighter comes into play again.
    if (!seen.inPlay || (before.inPlay && seen.health < before.health))
        computer.shotsJumped = 0;
    if (++computer.trailIn >= trailEvery) {
        computer.trailIn = 0;
        if (!seen.inPlay)
            computer.trail.clear();
        else if (computer.trail.size() >= trailLength)
            computer.trail.erase(computer.trail.begin());
        if (seen.inPlay)
            computer.trail.push_back(seen);
    }
    aimed.x += computer.aimX;
    aimed.y += computer.aimY;
    forgetMisses(computer);
    if (self.respawnTimer > 0) {
        // Dead: whatever it was doing starts over after the respawn.
        computer.runner.stop();
        computer.expectedCell = -1;
        computer.escapeFrame = -1;
        computer.jumpPress = 0;
        computer.misses = 0;
        computer.offFrames = 0;
        computer.quietFrames = 0;
        computer.thinkIn = 0;
        computer.shotsJumped = 0;
        computer.closingJump = false;
        return {};
    }
    const std::vector<SeenBullet> bullets = computer.bullets.look(player, computer.reactionFrames);
    PlayerCommand command;
    const SeenFighter& coming = path[computer.reactionFrames];
    const SeenFighter landing = landingOn(self, path, computer.reactionFrames, landingAhead);
    const bool above = underFoot(self, coming, before);
    if (self.vy == 0)
        computer.closingJump = false;
    if (computer.closingJump) {
        // Over a bullet from too far for its own shots to meet the other's landing: it holds toward the
        // other in the air, so the jump itself closes the distance.
        command.jump = computer.jumpPress > 0;
        computer.jumpPress = std::max(computer.jumpPress - 1, 0);
        command.right = seen.x > self.x;
        command.left = seen.x < self.x;
    } else if (computer.jumpPress == 0 && jumpsBullet(self, bullets)) {
        // Over the bullet; the way it was going is taken up afresh.
        computer.runner.stop();
        computer.expectedCell = -1;
        command.jump = true;
        computer.jumpPress = jumpPressFrames(self.gear) - 1;
        computer.closingJump = outranged(computer, self.weapon, self.x, seen);
    } else if (above || landing.inPlay) {
        // Out from under a fighter that may land on it; the way it was going is taken up afresh. Away
        // from the one above it while there is one, so that it never turns back and forth between two.
        computer.runner.stop();
        computer.expectedCell = -1;
        const std::vector<SeenFighter> fall = leadPath(seen, before, computer.reactionFrames + dodgeAhead);
        command = runAside(self, fall, computer.reactionFrames, dodgeAhead, above ? seen : landing);
    } else {
        command = steer(computer, self, seen, before, aimed, player);
    }
    command.fire = fireHits(self, aimed) || dropFires(computer, self, seen);
    const bool pressed = command.left || command.right || command.jump || command.fire;
    computer.quietFrames = pressed ? 0 : computer.quietFrames + 1;
    return command;
}
