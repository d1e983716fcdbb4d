// The match's view of the keyboard: masked held keys and the event record that decides firing.
#include "match/keyboard.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace {

void pushKey(Uint8 type, int key) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(key);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        SDL_Event ignored;
        while (SDL_PollEvent(&ignored)) {
        }
        resetKeyboard();
    }
};

TEST_F(KeyboardTest, TheLastEventOfTheFrameDecidesWhoFires) {
    struct Step {
        const char* what;
        Uint8 type;
        int key;
        bool player1, player2;
    } steps[] = {
        {"Tab pressed", SDL_KEYDOWN, keyTab, true, false},
        {"right Ctrl pressed after it", SDL_KEYDOWN, keyRightCtrl, false, true},
        {"any other key replaces it", SDL_KEYDOWN, keyA, false, false},
        {"Tab again", SDL_KEYDOWN, keyTab, true, false},
        {"Tab released", SDL_KEYUP, keyTab, false, false},
    };
    for (const Step& step : steps) {
        pushKey(step.type, step.key);
        drainEvents();
        EXPECT_EQ(lastEventIsKeyDown(keyTab), step.player1) << step.what;
        EXPECT_EQ(lastEventIsKeyDown(keyRightCtrl), step.player2) << step.what;
    }
}

TEST_F(KeyboardTest, AHeldFireKeyKeepsFiringWhileNoOtherEventComes) {
    pushKey(SDL_KEYDOWN, keyTab);
    pushKey(SDL_KEYDOWN, keyRightCtrl);
    drainEvents();
    EXPECT_FALSE(lastEventIsKeyDown(keyTab)) << "only the last event of a frame counts";
    EXPECT_TRUE(lastEventIsKeyDown(keyRightCtrl));
    for (int frame = 0; frame < 3; ++frame) {
        drainEvents();
        EXPECT_TRUE(lastEventIsKeyDown(keyRightCtrl)) << "frame " << frame;
    }
}

} // namespace
