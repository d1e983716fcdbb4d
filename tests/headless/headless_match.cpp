// The headless match: the match's own start and frame loop, with no window and no wait.
#include "headless_match.h"

#include "app/live_match.h"
#include "entities/entity.h"
#include "files/settings.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "map/tilemap.h"
#include "match/frame_loop.h"
#include "match/match.h"
#include "players/player.h"
#include "random/random.h"
#include "statistics/match_statistics.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <set>
#include <vector>

namespace {

// The players' own controls, or a hook's presses in place of a side's, until `maxFrames` have run.
class HookedControls : public CommandSource {
  public:
    HookedControls(const MatchHooks& hooks, const MatchFigures& figures, int maxFrames)
        : hooks_(hooks), figures_(figures), maxFrames_(maxFrames) {}
    bool hasFrames() const override { return figures_.frames < maxFrames_; }
    void next(PlayerCommand commands[2]) override {
        if (hooks_.beforeFrame)
            hooks_.beforeFrame(figures_.frames);
        readCommands(commands);
        for (int i = 0; i < 2; ++i)
            if (hooks_.commands[i])
                commands[i] = hooks_.commands[i](i);
    }

  private:
    const MatchHooks& hooks_;
    const MatchFigures& figures_;
    int maxFrames_;
};

// The figures of each frame: what the players pressed and held before the step, and what the step did.
class FigureCounter : public FrameWatcher {
  public:
    FigureCounter(const MatchHooks& hooks, MatchFigures& figures) : hooks_(hooks), figures_(figures) {}
    void taken(const PlayerCommand commands[2]) override {
        for (int i = 0; i < 2; ++i) {
            commands_[i] = commands[i];
            timerBefore_[i] = players[i]->respawnTimer;
            facingBefore_[i] = players[i]->facing;
            scoreBefore_[i] = players[i]->score;
        }
    }
    void advanced() override {
        noteMatchFrame();
        MatchFigures& figures = figures_;
        ++figures.frames;
        for (int i = 0; i < 2; ++i) {
            const bool pressed =
                commands_[i].left || commands_[i].right || commands_[i].jump || commands_[i].fire;
            idle_[i] = timerBefore_[i] <= 0 && !pressed ? idle_[i] + 1 : 0;
            if (players[i]->facing != facingBefore_[i] && timerBefore_[i] <= 0)
                turns_[i].push_back(figures.frames);
            while (!turns_[i].empty() && turns_[i].front() <= figures.frames - 60)
                turns_[i].pop_front();
            figures.mostTurnsInASecond[i] =
                std::max(figures.mostTurnsInASecond[i], static_cast<int>(turns_[i].size()));
            if (idle_[i] > figures.longestIdle[i]) {
                figures.longestIdle[i] = idle_[i];
                figures.longestIdleEnd[i] = figures.frames;
            }
        }
        for (int i = 0; i < 2; ++i) {
            const Player& player = *players[i];
            // A death sets the wait afresh; a player burst before its own update has counted one frame off.
            if (player.respawnTimer > timerBefore_[i]) {
                ++figures.deaths[i];
                figures.deathFrames[i].push_back(figures.frames);
            }
            if (player.respawnTimer <= 0)
                visited[i].insert(playerRow(player) * mapColumns + playerColumn(player));
            for (int kill = scoreBefore_[i]; kill < player.score; ++kill)
                figures.killFrames[i].push_back(figures.frames);
        }
        if (hooks_.afterFrame)
            hooks_.afterFrame();
    }

    std::set<int> visited[2];

  private:
    const MatchHooks& hooks_;
    MatchFigures& figures_;
    PlayerCommand commands_[2];
    int timerBefore_[2] = {};
    int facingBefore_[2] = {};
    int scoreBefore_[2] = {};
    int idle_[2] = {};
    std::deque<int> turns_[2]; // the frames of the turns in the last 60
};

} // namespace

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
    HookedControls source(hooks, figures, maxFrames);
    HeadlessClock clock;
    FigureCounter counter(hooks, figures);
    playFrames(playedMatch, source, clock, counter);
    figures.reachedLimit = players[0]->score >= killLimit || players[1]->score >= killLimit;
    for (int i = 0; i < 2; ++i) {
        figures.score[i] = players[i]->score;
        figures.crusherDeaths[i] = matchStatistics.players[i].deaths[static_cast<int>(Harm::crusher)];
    }
    for (int i = 0; i < 2; ++i) {
        figures.cellsVisited[i] = static_cast<int>(counter.visited[i].size());
        // Every kill the other player was credited with is one of these deaths (a blow is credited a
        // frame before its victim bursts, so the two are not matched frame by frame).
        figures.levelDeaths[i] = std::max(0, figures.deaths[i] - figures.score[1 - i]);
    }
    return figures;
}

// The frames have to be in rising order. For 100 and 250 in a match of 600 the gaps are 100, 150
// and 350, so the answer is 350; an empty list gives the whole match.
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
    // The directory iterator promises no order, so sorting keeps runs comparable.
    std::sort(names.begin(), names.end());
    return names;
}
