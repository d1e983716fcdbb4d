// A request to close the game (the close box, Ctrl+C, SIGTERM) ends it with status 0 wherever it waits.
#include "input/keyboard.h"
#include "screens/intro.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

void pushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

TEST(QuitTest, AQuitRequestEndsTheProgramFromTheIntroTheWaitAndTheMatch) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* where;
        std::function<void()> wait;
    } places[] = {{"intro", playIntro}, {"wait for a key", waitForKeyRelease}, {"match", drainEvents}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        EXPECT_EXIT(
            {
                openTestScreen();
                pushQuit();
                place.wait();
                std::fputs("went on", stderr);
                std::exit(3);
            },
            testing::ExitedWithCode(0), "");
    }
}

} // namespace
