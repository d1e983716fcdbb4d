// Figures of the computer's steering over long headless matches, for a manual run (not a test):
//   computer_spells idle [levels...]      two computers of each skill pairing, seeds 1-10, ten minutes:
//                                         the longest spell each skill spent in play pressing nothing,
//                                         and the most turns it made within a second
//   computer_spells crushers [levels...]  hard against a still fighter, seeds 1-10, ten minutes: the
//                                         computer's deaths by crushers
// With no levels named it plays every shipped level.
#include "headless_match.h"
#include "platform/assets.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// At the 60 frames a second that playHeadlessMatch sets, 36000 frames are 600 seconds.
constexpr int matchFrames = 36000;
constexpr uint32_t seeds = 10;
// Stands still because playHeadlessMatch resets the keyboard and play passes no hook that would
// press keys for this side.
constexpr PlayerOptions still{Control::keyboard, Skill::normal};
constexpr PlayerOptions hard{Control::computer, Skill::hard};
// Indexed by the numbers that idleSpells casts to Skill, so the names have to keep that enum's
// order.
const char* const skillNames[] = {"easy", "normal", "hard"};

// Level names come without folder or extension, and the path built here is relative, so the game
// folder must already be the current one. The kill limit is set far out of reach so that the frame
// count ends the match.
MatchFigures play(const std::string& level, PlayerOptions first, PlayerOptions second, uint32_t seed) {
    const PlayerOptions sides[2] = {first, second};
    return playHeadlessMatch("maps/" + level + ".map", sides, seed, 100000, matchFrames);
}

void idleSpells(const std::string& level) {
    int longest[3] = {};
    int turns[3] = {};
    // Starting b at a plays each pairing once, not again with the sides swapped: 6 pairings by 10
    // seeds make 60 matches a level.
    for (int a = 0; a < 3; ++a)
        for (int b = a; b < 3; ++b)
            for (uint32_t seed = 1; seed <= seeds; ++seed) {
                const PlayerOptions first{Control::computer, static_cast<Skill>(a)};
                const PlayerOptions second{Control::computer, static_cast<Skill>(b)};
                const MatchFigures figures = play(level, first, second, seed);
                const int skills[2] = {a, b};
                for (int i = 0; i < 2; ++i) {
                    // Spells over 180 frames, three seconds, are also printed one by one, with the
                    // seed and end frame that tell where to look.
                    if (figures.longestIdle[i] > 180)
                        std::printf("  %s %s-%s seed %u player %d: %d frames idle, ending at frame %d\n",
                                    level.c_str(), skillNames[a], skillNames[b], seed, i + 1,
                                    figures.longestIdle[i], figures.longestIdleEnd[i]);
                    // The maximum belongs to the skill, not the side: in an easy-normal match
                    // player 1 feeds entry 0 and player 2 entry 1, while in easy-easy both feed
                    // entry 0.
                    if (figures.longestIdle[i] > longest[skills[i]])
                        longest[skills[i]] = figures.longestIdle[i];
                    if (figures.mostTurnsInASecond[i] > turns[skills[i]])
                        turns[skills[i]] = figures.mostTurnsInASecond[i];
                }
            }
    std::printf(
        "%-8s longest idle spell (frames): easy %d, normal %d, hard %d; most turns in a second: easy %d, "
        "normal %d, hard %d\n",
        level.c_str(), longest[0], longest[1], longest[2], turns[0], turns[1], turns[2]);
}

void crusherDeaths(const std::string& level) {
    int deaths = 0;
    int kills = 0;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        const MatchFigures figures = play(level, still, hard, seed);
        // Index 1 is the hard computer, because play hands its second side to player 1 of the
        // zero-based arrays.
        deaths += figures.crusherDeaths[1];
        kills += figures.score[1];
        std::printf("  %s seed %u: %d kills, %d deaths by crushers, longest idle %d frames ending at %d, "
                    "at most %d turns in a second\n",
                    level.c_str(), seed, figures.score[1], figures.crusherDeaths[1], figures.longestIdle[1],
                    figures.longestIdleEnd[1], figures.mostTurnsInASecond[1]);
    }
    std::printf("%-8s hard against a still fighter, %u x %d frames: %d deaths by crushers, %d kills\n",
                level.c_str(), seeds, matchFrames, deaths, kills);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (std::strcmp(argv[1], "idle") != 0 && std::strcmp(argv[1], "crushers") != 0)) {
        std::fprintf(stderr, "usage: computer_spells idle|crushers [levels...]\n");
        return 2;
    }
    if (chdir(GAME_DIR) != 0) {
        std::perror(GAME_DIR);
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    images[displaySlot] = SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE);
    std::vector<std::string> levels(argv + 2, argv + argc);
    if (levels.empty())
        levels = shippedLevelNames(".");
    for (const std::string& level : levels) {
        if (std::strcmp(argv[1], "idle") == 0)
            idleSpells(level);
        else
            crusherDeaths(level);
        // A level takes many long matches, so its lines are pushed out at once even when the
        // output goes to a file or pipe.
        std::fflush(stdout);
    }
    SDL_Quit();
    return 0;
}
