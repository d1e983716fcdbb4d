// The match's view of the keyboard: masked held keys and the event record that decides firing.
#include "input/keyboard.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Pushes a key event, or any other event of the given type.
void pushEvent(Uint8 type, int key) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = static_cast<SDLKey>(key);
    }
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
    void TearDown() override { std::memset(SDL_GetKeyState(nullptr), 0, SDLK_LAST); }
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
        {"right Ctrl again", SDL_KEYDOWN, keyRightCtrl, false, true},
        {"the mouse moving replaces it", SDL_MOUSEMOTION, 0, false, false},
    };
    for (const Step& step : steps) {
        pushEvent(step.type, step.key);
        drainEvents();
        EXPECT_EQ(lastEventIsKeyDown(keyTab), step.player1) << step.what;
        EXPECT_EQ(lastEventIsKeyDown(keyRightCtrl), step.player2) << step.what;
    }
}

TEST_F(KeyboardTest, AHeldFireKeyKeepsFiringWhileNoOtherEventComes) {
    pushEvent(SDL_KEYDOWN, keyTab);
    pushEvent(SDL_KEYDOWN, keyRightCtrl);
    drainEvents();
    EXPECT_FALSE(lastEventIsKeyDown(keyTab)) << "only the last event of a frame counts";
    EXPECT_TRUE(lastEventIsKeyDown(keyRightCtrl));
    for (int frame = 0; frame < 3; ++frame) {
        drainEvents();
        EXPECT_TRUE(lastEventIsKeyDown(keyRightCtrl)) << "frame " << frame;
    }
}

TEST_F(KeyboardTest, HeldKeysAreReadAtTheMomentOfAsking) {
    // The dummy driver sends no key events, so the test holds keys by writing SDL's own key state.
    Uint8* held = SDL_GetKeyState(nullptr);
    EXPECT_FALSE(keyState[keyW]);
    held[keyW] = 1;
    EXPECT_TRUE(keyState[keyW]) << "no sampling step stands between SDL's state and the game";
    held[keyW] = 0;
    EXPECT_FALSE(keyState[keyW]);
    EXPECT_FALSE(keyState[-1]);
    EXPECT_FALSE(keyState[keyCount]);
}

TEST_F(KeyboardTest, EachPlayersCommandComesFromItsOwnKeysOnly) {
    Uint8* held = SDL_GetKeyState(nullptr);
    struct Case {
        const char* what;
        int key;
        PlayerCommand first, second;
    } cases[] = {
        {"A", keyA, {true, false, false, false}, {}},
        {"D", keyD, {false, true, false, false}, {}},
        {"W", keyW, {false, false, true, false}, {}},
        {"left arrow", keyLeft, {}, {true, false, false, false}},
        {"right arrow", keyRight, {}, {false, true, false, false}},
        {"up arrow", keyUp, {}, {false, false, true, false}},
        {"Tab held without its key-down", keyTab, {}, {}},
        {"down arrow", keyDown, {}, {}},
    };
    for (const Case& c : cases) {
        held[c.key] = 1;
        EXPECT_TRUE(keyboardCommand(defaultKeys[0]) == c.first) << c.what;
        EXPECT_TRUE(keyboardCommand(defaultKeys[1]) == c.second) << c.what;
        held[c.key] = 0;
    }
    pushEvent(SDL_KEYDOWN, keyRightCtrl);
    drainEvents();
    EXPECT_TRUE(keyboardCommand(defaultKeys[1]).fire);
    EXPECT_FALSE(keyboardCommand(defaultKeys[0]).fire);
    pushEvent(SDL_KEYDOWN, keyTab);
    drainEvents();
    EXPECT_TRUE(keyboardCommand(defaultKeys[0]).fire);
    EXPECT_FALSE(keyboardCommand(defaultKeys[1]).fire);
}

} // namespace
