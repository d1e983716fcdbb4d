// The headless match: the match's own start and frame step without the drawing, the show and the wait.
#include "headless_match.h"

#include "app/live_match.h"
#include "entities/entity.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "players/player.h"
#include "startup/random.h"
#include "startup/settings.h"
#include "statistics/match_statistics.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <set>
#include <vector>

MatchFigures playHeadlessMatch(const std::string& levelPath, const PlayerOptions sides[2], uint32_t seed,
                               int killLimit, int maxFrames, const MatchHooks& hooks) {
    removeAllPlayers();
    resetKeyboard();
    std::snprintf(settings.levelPath, sizeof settings.levelPath, "%s", levelPath.c_str());
    settings.image1 = 1;
    settings.image2 = 3;
    settings.fps = 60;
    settings.killLimit = killLimit;
    options.players[0] = sides[0];
    options.players[1] = sides[1];
    frameCounter = 0;
    seedRandom(seed);
    matchSeed = seed;
    startMatch();
    resetStatistics();
    if (hooks.started)
        hooks.started();

    MatchFigures figures;
    std::set<int> visited[2];
    int idle[2] = {};
    std::deque<int> turns[2]; // the frames of the turns in the last 60
    while (figures.frames < maxFrames) {
        if (hooks.beforeFrame)
            hooks.beforeFrame(figures.frames);
        PlayerCommand commands[2];
        readCommands(commands);
        for (int i = 0; i < 2; ++i)
            if (hooks.commands[i])
                commands[i] = hooks.commands[i](i);
        const int timerBefore[2] = {players[0]->respawnTimer, players[1]->respawnTimer};
        const int facingBefore[2] = {players[0]->facing, players[1]->facing};
        const int scoreBefore[2] = {players[0]->score, players[1]->score};
        advanceMatch(commands[0], commands[1]);
        noteMatchFrame();
        ++figures.frames;
        for (int i = 0; i < 2; ++i) {
            const bool pressed =
                commands[i].left || commands[i].right || commands[i].jump || commands[i].fire;
            idle[i] = timerBefore[i] <= 0 && !pressed ? idle[i] + 1 : 0;
            if (players[i]->facing != facingBefore[i] && timerBefore[i] <= 0)
                turns[i].push_back(figures.frames);
            while (!turns[i].empty() && turns[i].front() <= figures.frames - 60)
                turns[i].pop_front();
            figures.mostTurnsInASecond[i] =
                std::max(figures.mostTurnsInASecond[i], static_cast<int>(turns[i].size()));
            if (idle[i] > figures.longestIdle[i]) {
                figures.longestIdle[i] = idle[i];
                figures.longestIdleEnd[i] = figures.frames;
            }
        }
        for (int i = 0; i < 2; ++i) {
            const Player& player = *players[i];
            // A death sets the wait afresh; a player burst before its own update has counted one frame off.
            if (player.respawnTimer > timerBefore[i]) {
                ++figures.deaths[i];
                figures.deathFrames[i].push_back(figures.frames);
            }
            if (player.respawnTimer <= 0)
                visited[i].insert(playerRow(player) * mapColumns + playerColumn(player));
            for (int kill = scoreBefore[i]; kill < player.score; ++kill)
                figures.killFrames[i].push_back(figures.frames);
        }
        if (hooks.afterFrame)
            hooks.afterFrame();
        if (players[0]->score >= killLimit || players[1]->score >= killLimit) {
            figures.reachedLimit = true;
            break;
        }
    }
    for (int i = 0; i < 2; ++i) {
        figures.score[i] = players[i]->score;
        figures.crusherDeaths[i] = matchStatistics.players[i].deaths[static_cast<int>(Harm::crusher)];
    }
    for (int i = 0; i < 2; ++i) {
        figures.cellsVisited[i] = static_cast<int>(visited[i].size());
        // Every kill the other player was credited with is one of these deaths (a blow is credited a
        // frame before its victim bursts, so the two are not matched frame by frame).
        figures.levelDeaths[i] = std::max(0, figures.deaths[i] - figures.score[1 - i]);
    }
    return figures;
}

int longestBetween(const MatchFigures& figures, const std::vector<int>& frames) {
    int longest = 0;
    int last = 0;
    for (int frame : frames) {
        longest = std::max(longest, frame - last);
        last = frame;
    }
    return std::max(longest, figures.frames - last);
}

std::vector<std::string> shippedLevelNames(const std::string& gameDir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(gameDir) / "maps"))
        if (entry.path().extension() == ".map")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}
