// The intro animation, paced by a fixed 10 ms wait per frame rather than the frame-rate limit.
#include "screens/intro.h"

#include "files/settings.h"
#include "platform/assets.h"
#include "platform/video.h"
#include "render/blit.h"
#include "render/font.h"

#include <SDL.h>

#include <thread>
#include <utility>

namespace {

constexpr int startCounter = 400;
// While work is waiting, the wait for a key gives it this long at a time between looks at the events.
constexpr auto workBetweenLooks = std::chrono::milliseconds(5);

WaitWork waitWork;

// Waits `ms` milliseconds, letting the work have them first.
void pause(int ms) {
    if (!waitWork) {
        SDL_Delay(ms);
        return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    if (!waitWork(end))
        waitWork = nullptr;
    std::this_thread::sleep_until(end);
}

// The title picture holds the Czech title in its upper half and the English one in its lower half.
void drawTitleHalf(int counter) {
    SDL_Surface* title = images[titlePicture];
    if (!title)
        return;
    const int half = title->h / 2;
    const int sourceY = settings.language == 1 ? half : 0;
    const int slide = startCounter - counter;
    drawRegion(320 - title->w / 2 - slide, 200 - half / 4 - slide, title, 0, sourceY, title->w, half);
}

int widthOf(int slot) {
    return images[slot] ? images[slot]->w : 0;
}

} // namespace

bool playIntroTurn(IntroState& state) {
    state.counter += state.slidingOut ? 1 : -1;
    if (state.counter == 0) {
        pause(1000);
        state.slidingOut = true;
    }
    const int counter = state.counter;
    fillBlack(0, 0, screenWidth, screenHeight);
    drawImage(320 - widthOf(upperIntroPicture) / 2, 10 - counter, images[upperIntroPicture]);
    drawImage(320 - widthOf(lowerIntroPicture) / 2 - 2 * counter, 190, images[lowerIntroPicture]);
    if (state.slidingOut)
        drawTitleHalf(counter);
    const char* presents = settings.language == 0 ? "Uv\xE1"
                                                    "d\xED "
                                                  : "Present ";
    drawText(images[displaySlot], introFont, 320 + counter, 180, presents,
             centreVertically | centreHorizontally);
    SDL_Flip(images[displaySlot]);
    pause(10);
    return counter != startCounter;
}

void playIntro() {
    IntroState state;
    SDL_Event last{}; // keeps the last event taken, across turns
    do {
        SDL_Event event;
        if (SDL_PollEvent(&event) && !takeWindowRequest(event))
            last = event;
        if (last.type == SDL_KEYUP)
            return;
    } while (playIntroTurn(state));
}

void waitForKeyRelease() {
    SDL_Event event;
    for (;;) {
        // With work left, a look at the events between pieces of it; without, the plain wait.
        if (waitWork) {
            if (!SDL_PollEvent(&event)) {
                if (!waitWork(std::chrono::steady_clock::now() + workBetweenLooks))
                    waitWork = nullptr;
                continue;
            }
        } else if (!SDL_WaitEvent(&event)) {
            return;
        }
        if (!takeWindowRequest(event) && event.type == SDL_KEYUP)
            return;
    }
}

void useWaitsFor(WaitWork work) {
    waitWork = std::move(work);
}
