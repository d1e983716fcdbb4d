// Zarbo's entry point: the command line, settings, SDL, assets, the intro, one match with its victory screen.
#include "app/command_line.h"
#include "app/level_check_command.h"
#include "app/live_match.h"
#include "app/online_match.h"
#include "files/options.h"
#include "files/settings.h"
#include "input/controls.h"
#include "input/devices.h"
#include "input/pad.h"
#include "match/frame_loop.h"
#include "match/match.h"
#include "platform/assets.h"
#include "platform/signals.h"
#include "platform/sound.h"
#include "platform/video.h"
#include "random/random.h"
#include "render/font.h"
#include "replay/playback.h"
#include "replay/replay_open.h"
#include "replay/watch.h"
#include "screens/intro.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

int main(int argc, char** argv) {
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (commandLine.help) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (!commandLine.fault.empty()) {
        std::fprintf(stderr, "Zarbo: %s\n%s", commandLine.fault.c_str(), usageText);
        return 2;
    }
    if (commandLine.listPads) {
        askPadLayout();
        for (const std::string& name : connectedPads())
            std::printf("%s\n", name.c_str());
        SDL_Quit();
        return 0;
    }
    ignoreWriteSignals();
    if (!commandLine.checkLevelPath.empty())
        return runLevelCheck(commandLine.checkLevelPath.c_str(), stdout);
    if (!commandLine.statisticsPath.empty()) {
        const std::optional<Replay> replay = readReplayOrReport(commandLine.statisticsPath.c_str());
        if (!replay)
            return 1;
        // Output that cannot be written (a full disk, a file-size limit) is a failure, said as one.
        if (std::fputs(replayStatisticsText(*replay).c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "Zarbo: the statistics could not be written: %s\n", std::strerror(errno));
            return 1;
        }
        return 0;
    }
    // A replay brings its own settings and choices, and needs no keys or pads but the watcher's keys;
    // the watcher's own options.ini still says how loud it plays.
    std::optional<Replay> replay;
    if (!commandLine.replayPath.empty()) {
        replay = readReplayOrReport(commandLine.replayPath.c_str());
        if (!replay)
            return 1;
        readOptions();
        applyReplaySettings(*replay);
    } else {
        readSettings();
        readOptions();
        applyCommandLine(commandLine, settings);
        applyCommandLine(commandLine, options);
        askPadLayout();
    }
    // An online match seats its one player itself, at the fighter it turns out to have.
    const bool online = commandLine.online != OnlineRole::none;
    startVideo();
    if (!replay && !online)
        settleDevices(options);
    endOnHangUp();
    openAudio();
    applySoundVolume();
    SDL_ShowCursor(SDL_DISABLE);
    introFont = loadImage("gfx/myfont.gif", 0);
    gameFont = loadImage("gfx/myfont.gif", 1);
    loadAssets();
    if (replay) {
        FrameWatcher nobody;
        if (!watchReplay(*replay, nobody)) {
            std::fputs("Problem: the replay holds no level\n", stderr);
            return 1;
        }
        return 0;
    }
    if (online)
        return playOnline(commandLine);
    // The move map of a match with a computer is built in the waits of the intro and of its key.
    useWaitsFor(prepareControls);
    playIntro();
    matchSeed = SDL_GetTicks();
    seedRandom(matchSeed);
    waitForKeyRelease();
    runMatch();
    return 0;
}
