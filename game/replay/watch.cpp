// Watching a replay: the match's own drawing and world step, paced at the recorded rate times the speed.
#include "replay/watch.h"

#include "entities/entity.h"
#include "files/settings.h"
#include "input/keyboard.h"
#include "match/match.h"
#include "match/pacing.h"
#include "platform/assets.h"
#include "platform/video.h"
#include "render/blit.h"
#include "replay/playback.h"
#include "screens/victory.h"

#include "render/font.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int keySpace = 32;
constexpr int keyOne = 49;
constexpr int keyTwo = 50;
constexpr int keyFour = 52;
constexpr uint32_t pausePoll = 10;   // milliseconds between looks at the keyboard while paused
constexpr uint32_t lineShown = 2000; // milliseconds the viewer's line stays after a key
constexpr int lineTop = 460;         // the screen's last 20 rows
constexpr int lineMargin = 8;

// Minutes and seconds of `frames` at `fps` (none at a rate below one).
std::string clock(size_t frames, int32_t fps) {
    const size_t seconds = fps > 0 ? frames / static_cast<size_t>(fps) : 0;
    char text[24];
    std::snprintf(text, sizeof text, "%zu:%02zu", seconds / 60, seconds % 60);
    return text;
}

// The viewer's keys, its line and its pace, for the recorded match and the victory screen after it.
class Viewer : public FrameClock {
  public:
    Viewer(int32_t fps, size_t frames) : recordedFps(fps), recordedFrames(frames) {}

    // The victory screen's time is shown against its own recorded length.
    void startPart(size_t frames) { recordedFrames = frames; }

    // Escape was pressed: nothing more is played.
    bool stopped = false;

    void show(void (*draw)()) override {
        drawFrame = draw;
        present();
    }

    bool takeEvents() override {
        takeKeys();
        holdWhilePaused();
        return !stopped;
    }

    void wait() override { waitFrame(); }

  private:
    int32_t recordedFps;
    size_t recordedFrames;
    void (*drawFrame)() = nullptr;
    bool paused = false;
    bool step = false;
    int32_t speed = 1;
    uint32_t lineUntil = 0;

    // The recorded rate is at most fastestFps, so four times it fits in 32 bits.
    static_assert(int64_t{fastestFps} * 4 <= INT32_MAX);
    void setSpeed(int32_t chosen) {
        speed = chosen;
        settings.fps = recordedFps * speed;
    }

    // The frame with, for a while after each key and all through a pause, a line across the bottom: the
    // speed at the left, the word for a pause in the middle, the time watched of the whole at the right.
    void present() const {
        drawFrame();
        if (paused || SDL_GetTicks() < lineUntil) {
            fillBlack(0, lineTop, screenWidth, screenHeight - lineTop);
            const std::string pace = std::to_string(speed) + "x";
            const std::string time =
                clock(static_cast<size_t>(frameCounter), recordedFps) + " / " + clock(recordedFrames, recordedFps);
            drawText(images[displaySlot], gameFont, lineMargin, lineTop + 2, pace.c_str(), 0);
            if (paused)
                drawText(images[displaySlot], gameFont, screenWidth / 2, lineTop + 2,
                         settings.language == 0 ? "PAUZA" : "PAUSED", centreHorizontally);
            drawText(images[displaySlot], gameFont, screenWidth - lineMargin - textWidth(gameFont, time.c_str()),
                     lineTop + 2, time.c_str(), 0);
        }
        SDL_Flip(images[displaySlot]);
    }

    // Takes every waiting event; the viewer's keys act on key-down only.
    void takeKeys() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (takeWindowRequest(event) || event.type != SDL_KEYDOWN)
                continue;
            lineUntil = SDL_GetTicks() + lineShown;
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

    // Waits while paused, until Space, a step or Escape, showing the line again as keys change it.
    void holdWhilePaused() {
        if (paused)
            present();
        while (paused && !step && !stopped) {
            SDL_Delay(pausePoll);
            const uint32_t shownUntil = lineUntil;
            takeKeys();
            if (lineUntil != shownUntil)
                present();
        }
        step = false;
    }
};

} // namespace

bool watchReplay(const Replay& replay, FrameWatcher& watcher) {
    if (!startReplayMatch(replay))
        return false;
    ReplaySource match(replay);
    Viewer viewer{settings.fps, std::min(replay.commands[0].size(), replay.commands[1].size())};
    playFrames(recordedMatch, match, viewer, watcher);
    if (viewer.stopped)
        return true;
    startVictoryScreen();
    IdleSource victory(replay.victoryFrames);
    viewer.startPart(replay.victoryFrames);
    playFrames(victoryScreen, victory, viewer, watcher);
    return true;
}
