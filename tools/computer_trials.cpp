// computer_trials: headless, seeded matches that measure the computer player, printed as Markdown
// tables for the README and docs/computer.md. See tools/README.md for the tables and trial.
#include "headless_match.h"
#include "map/tilemap.h"
#include "platform/assets.h"
#include "players/player.h"
#include "statistics/match_statistics.h"
#include "trial_fighters.h"
#include "trials/scripted_player.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Plays seeded matches on a dummy SDL screen and prints their results as Markdown tables. parse
// fills the global trial, which the tables read for levels, seeds and match length; main then
// opens the screen and runs the chosen tables in the order a to e. Each table goes through
// levels() and plays its matches with playHeadlessMatch, directly or through trySpot and playPair.
// Results come from the returned figures and from the global matchStatistics, which is read right
// after a match, before the next one starts.
constexpr int fps = 60;
// Given to the side whose fighter is moved by hooks instead of by the computer player.
constexpr PlayerOptions person{Control::keyboard, Skill::normal};
constexpr PlayerOptions easy{Control::computer, Skill::easy};
constexpr PlayerOptions normal{Control::computer, Skill::normal};
constexpr PlayerOptions hard{Control::computer, Skill::hard};

// The values here hold unless parse replaces them. Seeds run from firstSeed on, so 1 and 10 play
// seeds 1 to 10; minutes bounds each match, not the whole run.
struct TrialOptions {
    std::string gameDir = GAME_DIR;
    std::string tables = "abcde";
    std::string level; // empty: every shipped level
    int firstSeed = 1;
    int seeds = 10;
    int minutes = 10;
    std::string kind; // table a: only spots of this kind ("spawn", "pad", "ladder", "return")
    // Cells for the returning fighter of table a, tried before the level's own spawn points.
    std::vector<int> returnCells;
    // Cell 0 is a real cell, so -1 stands for no choice.
    int spot = -1;            // table a: only this cell
    std::string pairs = "hn"; // table b: hard-normal (h), normal-easy (n)
    bool trace = false;       // a line a second of where both fighters are and what they hold
};

TrialOptions trial;

std::string levelPath(const std::string& level) {
    return trial.gameDir + "/maps/" + level + ".map";
}

std::vector<std::string> levels() {
    if (!trial.level.empty())
        return {trial.level};
    return shippedLevelNames(trial.gameDir);
}

// Matches are bounded in frames, not by the clock: 10 minutes are 10 * 60 * 60 = 36000 frames,
// however fast they are computed.
int frameBound() {
    return trial.minutes * 60 * fps;
}

// Cells are numbered row by row, so cell mapColumns + 3 becomes "(3,1)". parseCell does the
// reverse.
std::string cellText(int cell) {
    return "(" + std::to_string(cell % mapColumns) + "," + std::to_string(cell / mapColumns) + ")";
}

// With --trace, the hooks also print both fighters once a second.
MatchHooks traced(MatchHooks hooks) {
    if (!trial.trace)
        return hooks;
    // The count is shared because copies of a std::function copy what it captured; all copies of
    // this hook must advance one count. Each call of traced starts a new one, so every match needs
    // its own call.
    auto frame = std::make_shared<int>(0);
    // inner takes the old hook before the assignment replaces it, so the new hook calls the
    // fighter's and not itself. It may be empty, hence the test before the call.
    hooks.afterFrame = [inner = hooks.afterFrame, frame] {
        if (inner)
            inner();
        // Prints at frames 60, 120 and so on, as 1 s, 2 s.
        if (++*frame % fps != 0)
            return;
        std::printf("%5d s", *frame / fps);
        for (int i = 0; i < 2; ++i) {
            const Player& p = *players[i];
            std::printf("  | %d: (%d,%d) %s weapon %d health %d score %d shots %d hits %d", i,
                        playerColumn(p), playerRow(p), p.respawnTimer > 0 ? "dead" : "", p.weapon, p.health,
                        p.score, matchStatistics.players[i].shots, matchStatistics.players[i].hits);
        }
        std::printf("\n");
    };
    return hooks;
}

// Sums over all seeds of one spot, except longestGap, which is the longest single stretch in
// frames.
struct SpotResult {
    int kills = 0;
    int frames = 0;
    int longestGap = 0;
    int crusherDeaths = 0;
};

// Hard plays side 1 against `hooks`' fighter on side 0, seed after seed.
SpotResult trySpot(const std::string& level, const std::function<MatchHooks()>& fighter) {
    SpotResult result;
    const PlayerOptions sides[2] = {person, hard};
    for (int seed = trial.firstSeed; seed < trial.firstSeed + trial.seeds; ++seed) {
        // The limit of 1000000 kills is out of reach, so a match lasts its full time. fighter() is
        // called for each seed, so no hook state is carried from one match to the next.
        const MatchFigures figures =
            playHeadlessMatch(levelPath(level), sides, seed, 1000000, frameBound(), traced(fighter()));
        // A bomb's blast takes exactly a full health: a fighter at full health dies of it with nobody
        // credited. Every death of a fighter that stands still or walks back is the computer's doing.
        result.kills += figures.deaths[0];
        result.frames += figures.frames;
        result.longestGap = std::max(result.longestGap, longestBetween(figures, figures.deathFrames[0]));
        // Side 1 is the hard computer, so these are its own deaths, not those of the fighter at
        // the spot.
        result.crusherDeaths += matchStatistics.players[1].deaths[static_cast<int>(Harm::crusher)];
    }
    return result;
}

void printSpotRow(const std::string& level, const std::string& spot, const char* kind, const SpotResult& r) {
    std::printf("| %s | %s | %s | %.2f | %d | %d |\n", level.c_str(), spot.c_str(), kind,
                r.kills * 60.0 * fps / std::max(1, r.frames), r.longestGap / fps, r.crusherDeaths);
    std::fflush(stdout);
}

// Each level gets rows for a fighter that stands still at a spot, then rows for one that walks
// back to its cell.
void spotTable() {
    std::printf("\n### Hard against a still or returning fighter (seeds %d-%d, %d min each)\n\n",
                trial.firstSeed, trial.firstSeed + trial.seeds - 1, trial.minutes);
    std::printf("| level | cell | fighter | its deaths a minute | longest without one (s) | hard's deaths by "
                "crushers |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const std::string& level : levels()) {
        const std::vector<TrialSpot> spots = levelSpots(levelPath(level));
        for (const TrialSpot& spot : spots) {
            // An empty kind and a negative spot let everything through; when both are given, a
            // spot must match both.
            if ((!trial.kind.empty() && trial.kind != spot.kind) ||
                (trial.spot >= 0 && trial.spot != spot.cell))
                continue;
            const int cell = spot.cell;
            printSpotRow(level, cellText(cell), spot.kind,
                         trySpot(level, [cell] { return stillAtSpot(0, cell); }));
        }
        // The returning fighter is tried only when no kind was asked for, or "return" itself.
        if (!trial.kind.empty() && trial.kind != "return")
            continue;
        // A copy for this level: adding its spawn points to trial.returnCells would carry them
        // over to the next level.
        std::vector<int> targets = trial.returnCells;
        for (const TrialSpot& spot : spots)
            if (std::strcmp(spot.kind, "spawn") == 0)
                targets.push_back(spot.cell);
        const std::string path = levelPath(level);
        for (int cell : targets)
            printSpotRow(level, cellText(cell), "returns",
                         trySpot(level, [cell, path] { return returnToCell(0, cell, path); }));
    }
}

// Matches between `a` and `b`, `a` on side 0 for odd seeds and side 1 for even ones; returns a's wins,
// b's wins and draws.
struct Tally {
    // Index 0 is a's and index 1 is b's, whichever side each of them played on.
    int wins[2] = {};
    int draws = 0;
};

Tally playPair(const std::string& level, PlayerOptions a, PlayerOptions b,
               const std::function<MatchHooks(int side)>& bHooks = {}) {
    Tally tally;
    for (int seed = trial.firstSeed; seed < trial.firstSeed + trial.seeds; ++seed) {
        // Seed 1 puts a on side 0, seed 2 on side 1. An even number of seeds gives both players
        // each side equally often, so a side's advantage evens out.
        const int aSide = seed % 2 == 1 ? 0 : 1;
        PlayerOptions sides[2];
        sides[aSide] = a;
        sides[1 - aSide] = b;
        // The hooks must steer b's side, which changes with the seed. Without bHooks they stay
        // empty and both sides are left to their own control.
        const MatchHooks hooks = traced(bHooks ? bHooks(1 - aSide) : MatchHooks{});
        // Ends at 10 kills or at the frame bound; in the second case whoever leads wins, and equal
        // scores are a draw.
        const MatchFigures figures =
            playHeadlessMatch(levelPath(level), sides, seed, 10, frameBound(), hooks);
        const int aScore = figures.score[aSide];
        const int bScore = figures.score[1 - aSide];
        if (trial.trace) {
            const PlayerStatistics& sa = matchStatistics.players[aSide];
            const PlayerStatistics& sb = matchStatistics.players[1 - aSide];
            // The indexes 1 to 5 are values of Harm and must stay in step with the order named in
            // the text.
            std::printf(
                "seed %d: %d:%d; kills by blow, grenade, bomb, gun, stomp: %d %d %d %d %d : %d %d %d %d %d\n",
                seed, aScore, bScore, sa.kills[1], sa.kills[2], sa.kills[3], sa.kills[4], sa.kills[5],
                sb.kills[1], sb.kills[2], sb.kills[3], sb.kills[4], sb.kills[5]);
        }
        if (aScore > bScore)
            ++tally.wins[0];
        else if (bScore > aScore)
            ++tally.wins[1];
        else
            ++tally.draws;
    }
    return tally;
}

void skillTable() {
    std::printf("\n### Skill against skill (to 10 kills, at most %d min; seeds %d-%d, sides alternate)\n\n",
                trial.minutes, trial.firstSeed, trial.firstSeed + trial.seeds - 1);
    std::printf("| level | hard : normal | normal : easy |\n|---|---|---|\n");
    for (const std::string& level : levels()) {
        // A pair left out by --pairs is not played and prints as 0 : 0 (0 drawn), so that the
        // table keeps its columns.
        const Tally hn = trial.pairs.find('h') != std::string::npos ? playPair(level, hard, normal) : Tally{};
        const Tally ne = trial.pairs.find('n') != std::string::npos ? playPair(level, normal, easy) : Tally{};
        std::printf("| %s | %d : %d (%d drawn) | %d : %d (%d drawn) |\n", level.c_str(), hn.wins[0],
                    hn.wins[1], hn.draws, ne.wins[0], ne.wins[1], ne.draws);
        std::fflush(stdout);
    }
}

void scriptedTable() {
    std::printf("\n### Hard against the scripted player (to 10 kills, at most %d min; seeds %d-%d, sides "
                "alternate)\n\n",
                trial.minutes, trial.firstSeed, trial.firstSeed + trial.seeds - 1);
    std::printf("| level | hard : scripted |\n|---|---|\n");
    int total[2] = {};
    for (const std::string& level : levels()) {
        const std::string path = levelPath(level);
        // The scripted fighter takes the side marked person, whichever playPair gives it. Its last
        // argument is 77 on side 0 and 78 on side 1 for every seed, so matches on the same side
        // differ by the match seed alone.
        const Tally t = playPair(level, hard, person,
                                 [path](int side) { return scriptedPlayer(side, path, 77u + side); });
        total[0] += t.wins[0];
        total[1] += t.wins[1];
        std::printf("| %s | %d : %d (%d drawn) |\n", level.c_str(), t.wins[0], t.wins[1], t.draws);
        std::fflush(stdout);
    }
    // Sums the wins over all levels played; draws are left out.
    std::printf("| all | %d : %d |\n", total[0], total[1]);
}

void weaponTable() {
    std::printf("\n### Kills between two hard computers (seeds %d-%d, %d min each)\n\n", trial.firstSeed,
                trial.firstSeed + trial.seeds - 1, trial.minutes);
    std::printf("| level | kills | by weapons | by stomps | by exploding bodies |\n|---|---|---|---|---|\n");
    const PlayerOptions sides[2] = {hard, hard};
    for (const std::string& level : levels()) {
        int byWeapon = 0, byStomp = 0, byBody = 0;
        for (int seed = trial.firstSeed; seed < trial.firstSeed + trial.seeds; ++seed) {
            playHeadlessMatch(levelPath(level), sides, seed, 1000000, frameBound(), traced({}));
            // Adds up both sides, as the two computers are of the same skill and it doesn't matter
            // here which of them made the kill.
            for (const PlayerStatistics& p : matchStatistics.players) {
                byWeapon += p.kills[static_cast<int>(Harm::blow)] + p.kills[static_cast<int>(Harm::grenade)] +
                            p.kills[static_cast<int>(Harm::bomb)] + p.kills[static_cast<int>(Harm::gun)];
                byStomp += p.kills[static_cast<int>(Harm::stomp)];
                byBody += p.kills[static_cast<int>(Harm::explosiveBody)];
            }
        }
        // At least 1, so a level without kills prints zeros instead of dividing by zero. Only the
        // three groups count towards the total, and shares are cut to whole percents: one kill of
        // each kind gives 33 % three times.
        const int all = std::max(1, byWeapon + byStomp + byBody);
        std::printf("| %s | %d | %d %% | %d %% | %d %% |\n", level.c_str(), byWeapon + byStomp + byBody,
                    100 * byWeapon / all, 100 * byStomp / all, 100 * byBody / all);
        std::fflush(stdout);
    }
}

void idleTable() {
    std::printf(
        "\n### Longest spell pressing nothing while alive, two computers of a skill (seeds %d-%d, %d min "
        "each); hard's deaths by crushers against a still fighter at the first spawn point\n\n",
        trial.firstSeed, trial.firstSeed + trial.seeds - 1, trial.minutes);
    std::printf(
        "| level | easy (s) | normal (s) | hard (s) | hard's deaths by crushers |\n|---|---|---|---|---|\n");
    const PlayerOptions skills[3] = {easy, normal, hard};
    for (const std::string& level : levels()) {
        double longest[3] = {};
        for (int skill = 0; skill < 3; ++skill) {
            const PlayerOptions sides[2] = {skills[skill], skills[skill]};
            for (int seed = trial.firstSeed; seed < trial.firstSeed + trial.seeds; ++seed) {
                // No hooks are passed, so --trace prints nothing for these matches.
                const MatchFigures figures =
                    playHeadlessMatch(levelPath(level), sides, seed, 1000000, frameBound());
                // Keeps the worst spell of either side over all seeds, turned from frames into
                // seconds: 90 frames are 1.5.
                for (int side = 0; side < 2; ++side)
                    longest[skill] = std::max(longest[skill], figures.longestIdle[side] / double(fps));
            }
        }
        const std::vector<TrialSpot> spots = levelSpots(levelPath(level));
        // The first spot stands for the first spawn point, so the heading relies on the order of
        // levelSpots. A level without spots falls back to cell 0.
        const int spawn = spots.empty() ? 0 : spots.front().cell;
        // Plays a further trial.seeds matches of full length, of which only the crusher deaths are
        // used.
        const SpotResult crushed = trySpot(level, [spawn] { return stillAtSpot(0, spawn); });
        std::printf("| %s | %.1f | %.1f | %.1f | %d |\n", level.c_str(), longest[0], longest[1], longest[2],
                    crushed.crusherDeaths);
        std::fflush(stdout);
    }
}

// Takes the column first, as cellText prints it: "3,1" gives mapColumns + 3. A cell outside the
// map ends the program with status 2 before any match is played.
int parseCell(const char* text) {
    int column = 0, row = 0;
    if (std::sscanf(text, "%d,%d", &column, &row) != 2 || column < 0 || column >= mapColumns || row < 0 ||
        row >= mapRows) {
        std::fprintf(stderr, "not a cell: %s (give column,row)\n", text);
        std::exit(2);
    }
    return row * mapColumns + column;
}

// Does not return, so parse can call it and need not handle the bad argument further.
void usage() {
    std::fprintf(stderr, "usage: computer_trials [--tables abcde] [--level NAME] [--seed FIRST] [--seeds N] "
                         "[--minutes M] [--kind spawn|pad|ladder|return] [--return COLUMN,ROW]... [--spot "
                         "COLUMN,ROW] [--pairs hn] [--trace 0|1] [--game DIR]\n");
    std::exit(2);
}

void parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so one standing last without it is an error; this also keeps
        // argv[++i] within the arguments.
        if (i + 1 >= argc)
            usage();
        const char* value = argv[++i];
        // For --seeds and --minutes, atoi gives 0 for text that is no number, and max then raises
        // it to 1, so there is at least one match of at least one minute.
        if (arg == "--tables")
            trial.tables = value;
        else if (arg == "--level")
            trial.level = value;
        else if (arg == "--seed")
            trial.firstSeed = std::atoi(value);
        else if (arg == "--seeds")
            trial.seeds = std::max(1, std::atoi(value));
        else if (arg == "--minutes")
            trial.minutes = std::max(1, std::atoi(value));
        else if (arg == "--kind")
            trial.kind = value;
        else if (arg == "--return")
            trial.returnCells.push_back(parseCell(value));
        else if (arg == "--pairs")
            trial.pairs = value;
        else if (arg == "--spot")
            trial.spot = parseCell(value);
        else if (arg == "--trace")
            trial.trace = std::atoi(value) != 0;
        else if (arg == "--game")
            trial.gameDir = value;
        else
            usage();
    }
}

} // namespace

int main(int argc, char** argv) {
    parse(argc, argv);
    // Must come before SDL_Init, which picks its drivers from these variables. The 1 overrides
    // what the caller's environment says, so no window opens and no sound plays.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The video mode is set only once SDL_Init has succeeded, and its surface goes into the
    // display's slot among the images. NOPARACHUTE keeps SDL from catching fatal signals, so a
    // crash ends the program in the usual way.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE) != 0 ||
        !(images[displaySlot] = SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE))) {
        std::fprintf(stderr, "no screen: %s\n", SDL_GetError());
        return 1;
    }
    // Only the presence of a letter counts: "ba" still prints a before b, "aa" prints a once, and
    // other letters are ignored.
    const std::string& t = trial.tables;
    if (t.find('a') != std::string::npos)
        spotTable();
    if (t.find('b') != std::string::npos)
        skillTable();
    if (t.find('c') != std::string::npos)
        scriptedTable();
    if (t.find('d') != std::string::npos)
        weaponTable();
    if (t.find('e') != std::string::npos)
        idleTable();
    return 0;
}
