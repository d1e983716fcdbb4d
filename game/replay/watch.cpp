// Watching a replay: the match's own drawing and world step, paced at the recorded rate times the speed.
#include "replay/watch.h"

#include "input/controls.h"
#include "input/keyboard.h"
#include "match/match.h"
#include "match/pacing.h"
#include "match/victory.h"
#include "render/blit.h"
#include "replay/playback.h"
#include "startup/assets.h"
#include "startup/settings.h"
#include "startup/video.h"

#include <SDL.h>

namespace {

constexpr int keySpace = 32;
constexpr int keyOne = 49;
constexpr int keyTwo = 50;
constexpr int keyFour = 52;
constexpr uint32_t pausePoll = 10; // milliseconds between looks at the keyboard while paused

struct Viewer {
    int32_t recordedFps;
    bool paused = false;
    bool step = false;
    bool stopped = false;

    void setSpeed(int32_t speed) { settings.fps = recordedFps * speed; }

    // Takes every waiting event; the viewer's keys act on key-down only.
    void takeEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            endOnQuitRequest(event);
            if (event.type != SDL_KEYDOWN)
                continue;
            switch (static_cast<int>(event.key.keysym.sym)) {
            case keySpace:
                paused = !paused;
                break;
            case keyRight:
                step = paused;
                break;
            case keyOne:
                setSpeed(1);
                break;
            case keyTwo:
                setSpeed(2);
                break;
            case keyFour:
                setSpeed(4);
                break;
            case keyEscape:
                stopped = true;
                break;
            default:
                break;
            }
        }
    }

    // Waits while paused, until Space, a step or Escape.
    void holdWhilePaused() {
        while (paused && !step && !stopped) {
            SDL_Delay(pausePoll);
            takeEvents();
        }
        step = false;
    }
};

} // namespace

bool watchReplay(const Replay& replay) {
    if (!startReplayMatch(replay))
        return false;
    Viewer viewer{settings.fps};
    while (replayHasFrames() && !viewer.stopped) {
        drawMatchFrame();
        SDL_Flip(images[displaySlot]);
        viewer.takeEvents();
        viewer.holdWhilePaused();
        if (viewer.stopped)
            break;
        PlayerCommand commands[2];
        readCommands(commands);
        waitFrame();
        advanceMatch(commands[0], commands[1]);
    }
    stopReplay();
    if (viewer.stopped)
        return true;
    // The victory screen reads Escape itself and ends there too.
    startVictoryScreen();
    for (uint32_t frame = 0; frame < replay.victoryFrames && playVictoryFrame(); ++frame) {
    }
    return true;
}
