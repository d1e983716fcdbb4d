// Zarbo's entry point: the command line, settings, SDL, assets, the intro, one match with its victory screen.
#include "input/devices.h"
#include "input/pad.h"
#include "match/match.h"
#include "render/font.h"
#include "startup/assets.h"
#include "startup/command_line.h"
#include "startup/intro.h"
#include "startup/options.h"
#include "startup/random.h"
#include "startup/settings.h"
#include "startup/signals.h"
#include "startup/video.h"

#include <SDL.h>

#include <cstdio>

// Runs the program from start to end in an order its steps rely on. Settings come before the video
// mode that reads them, and video and audio come before the assets, since images are converted to
// the display's format and sounds load only if audio opened.
int main(int argc, char** argv) {
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (commandLine.help) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (commandLine.listPads) {
        askPadLayout();
        for (const std::string& name : connectedPads())
            std::printf("%s\n", name.c_str());
        SDL_Quit();
        return 0;
    }
    // Checked last, so a request for help or the pad list is answered even beside a faulty
    // argument.
    if (!commandLine.fault.empty()) {
        std::fprintf(stderr, "Zarbo: %s\n%s", commandLine.fault.c_str(), usageText);
        return 2;
    }
    ignoreWriteSignals();
    readSettings();
    readOptions();
    applyCommandLine(commandLine, options);
    askPadLayout();
    startVideo();
    settleDevices(options);
    endOnHangUp();
    openAudio();
    SDL_ShowCursor(SDL_DISABLE);
    // One picture loaded twice: mode 0 keeps its background, mode 1 makes the first pixel's colour
    // transparent.
    introFont = loadImage("gfx/myfont.gif", 0);
    gameFont = loadImage("gfx/myfont.gif", 1);
    loadAssets();
    playIntro();
    matchSeed = SDL_GetTicks();
    seedRandom(matchSeed);
    waitForKeyRelease();
    runMatch();
    return 0;
}
