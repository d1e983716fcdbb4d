// Playback of a recorded match: the commands come from the recording, everything else from the game.
#include "replay/playback.h"

#include "entities/entity.h"
#include "files/options.h"
#include "files/settings.h"
#include "map/tilemap.h"
#include "match/match.h"
#include "platform/sound.h"
#include "players/player.h"
#include "random/random.h"
#include "render/scene.h"
#include "statistics/match_statistics.h"
#include "statistics/statistics_text.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int matchStartSound = 3;

template <size_t N> void copyText(char (&to)[N], const std::string& from) {
    std::snprintf(to, N, "%s", from.c_str());
}

} // namespace

void applyReplaySettings(const Replay& replay) {
    const ReplaySettings& recorded = replay.settings;
    copyText(settings.name1, recorded.name1);
    copyText(settings.name2, recorded.name2);
    copyText(settings.levelPath, recorded.levelPath);
    settings.image1 = recorded.image1;
    settings.image2 = recorded.image2;
    settings.killLimit = recorded.killLimit;
    // The replay's reader takes any positive rate; the settings' reader bounds it as here.
    settings.fps = std::clamp(recorded.fps, 1, fastestFps);
    settings.soundsOn = recorded.soundsOn;
    settings.windowed = recorded.windowed;
    settings.language = recorded.language;
    std::vector<std::string> ignored;
    // How loud it plays is the watcher's own choice, not the recorded player's.
    const Options watcher = options;
    options = parseOptions(replay.optionsText, ignored);
    options.soundVolume = watcher.soundVolume;
    options.musicVolume = watcher.musicVolume;
}

bool startReplayMatch(const Replay& replay) {
    applyReplaySettings(replay);
    // A level file shorter than the three layers leaves the rest of the map as it was; the game loads
    // its level into the empty map of a fresh run, so the replay clears the map first.
    tileMap = TileMap{};
    if (!loadMapBytes(replay.levelBytes))
        return false;
    // The game starts its one match with these counters at zero and the sequence freshly seeded.
    removeAllPlayers();
    frameCounter = 0;
    tileAnimCounter = 0;
    matchSeed = replay.seed;
    seedRandom(replay.seed);
    playSound(matchStartSound, 1);
    startLoadedMatch();
    return true;
}

ReplaySource::ReplaySource(const Replay& replay)
    : replay_(replay), frames_(std::min(replay.commands[0].size(), replay.commands[1].size())) {}

bool ReplaySource::hasFrames() const {
    return nextFrame_ < frames_;
}

void ReplaySource::next(PlayerCommand commands[2]) {
    for (int player = 0; player < 2; ++player) {
        const std::vector<PlayerCommand>& recorded = replay_.commands[player];
        commands[player] = nextFrame_ < recorded.size() ? recorded[nextFrame_] : PlayerCommand{};
    }
    ++nextFrame_;
}

bool playReplayHeadless(const Replay& replay, const std::function<void(int32_t frame)>& afterFrame) {
    if (!startReplayMatch(replay))
        return false;
    playReplayFrames(replay, afterFrame);
    return true;
}

void playReplayFrames(const Replay& replay, const std::function<void(int32_t frame)>& afterFrame) {
    ReplaySource source(replay);
    HeadlessClock clock;
    int32_t frame = 0;
    StepWatcher watcher([&] {
        if (afterFrame)
            afterFrame(frame);
        ++frame;
    });
    playFrames(recordedMatch, source, clock, watcher);
}

std::string replayStatisticsText(const Replay& replay) {
    // Counting starts after the match's start: a computer named in the recorded choices tries moves
    // there through the game's own player update, which reports as play does.
    if (startReplayMatch(replay)) {
        resetStatistics();
        playReplayFrames(replay, [](int32_t) { noteMatchFrame(); });
    }
    const MatchStatistics counted = matchStatistics;
    resetStatistics();
    return statisticsText(counted, replay.settings.name1, replay.settings.name2,
                          players[0] ? players[0]->score : 0, players[1] ? players[1]->score : 0,
                          replay.settings.fps);
}
