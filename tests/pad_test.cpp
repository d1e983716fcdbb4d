// Pads through the real path: a virtual pad plugged into SDL 2, read by the game through SDL's 1.2
// layer, steering a fighter in the match loop.
#include "app/live_match.h"
#include "files/options.h"
#include "files/settings.h"
#include "input/controls.h"
#include "input/devices.h"
#include "input/keyboard.h"
#include "input/pad.h"
#include "match/match.h"
#include "players/player.h"
#include "test_support.h"
#include "virtual_pad.h"
#include "world_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Fixture for pad input. SetUp settles the layer's environment before the screen opens. A test
// then plugs its pads, assigns them with choosePads where a game reads them, and calls readFrame
// after each change to compare the commands of both players. Options, key bindings and SDL's key
// array are process-wide, so TearDown puts them back.
class PadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // askPadLayout keeps a value that is already set, so a "0" left by an earlier test would
        // survive it. Clearing first lets it choose its own value.
        unsetenv("SDL12COMPAT_USE_GAME_CONTROLLERS");
        askPadLayout();
        // SDL 2 drops pad input while a window lacks the keyboard focus, and the dummy driver's window
        // never gets it; a game window on a desktop has it while it is played.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        openTestScreen();
        resetKeyboard();
        options = Options{};
    }
    void TearDown() override {
        closePads();
        options = Options{};
        playerKeys[0] = defaultKeys[0];
        playerKeys[1] = defaultKeys[1];
        // SDL 1.2 hands out its own array of one byte per key, SDLK_LAST in all. Zeroing it leaves
        // no key held for the next test.
        std::memset(SDL_GetKeyState(nullptr), 0, SDLK_LAST);
    }
    // Both players on the pads of that name, or the first alone.
    static void choosePads(bool both) {
        // The pads have to be plugged before this runs, because settleDevices matches the names
        // against what is connected. With one pad, player 2 keeps the default control, which the
        // tests use as the keyboard player.
        for (int player = 0; player < (both ? 2 : 1); ++player) {
            options.players[player].control = Control::pad;
            options.devices[player].pad = "Virtual Controller";
        }
        settleDevices(options);
    }
    static void readFrame(PlayerCommand commands[2]) {
        // Pad changes arrive as events, so the queue is emptied before the commands are made from
        // it. The other order would show each change a frame late.
        drainEvents();
        readCommands(commands);
    }
};

TEST_F(PadTest, TheLayerShowsAPadInTheGameControllerOrder) {
    EXPECT_STREQ(std::getenv("SDL12COMPAT_USE_GAME_CONTROLLERS"), "1");
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged());
    ASSERT_EQ(connectedPads(), std::vector<std::string>{"Virtual Controller"});
    SDL_Joystick* joystick = SDL_JoystickOpen(0);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(SDL_JoystickNumHats(joystick), 0) << "the d-pad comes as buttons";
    // Fatal on purpose: the loop below reads every button up to padDpadRight.
    ASSERT_GE(SDL_JoystickNumButtons(joystick), padDpadRight + 1);
    // Each button is pressed alone and released again, and the inner loop looks at all the others
    // too, so a swapped or doubled mapping fails as well as a missing one.
    for (int button : {padA, padB, padX, padDpadUp, padDpadLeft, padDpadRight}) {
        pad.setButton(button, true);
        // Nothing pumps events in this test, so the joystick state has to be refreshed by hand
        // before it is read.
        SDL_JoystickUpdate();
        for (int seen = 0; seen <= padDpadRight; ++seen)
            EXPECT_EQ(SDL_JoystickGetButton(joystick, seen), seen == button) << "pressed " << button;
        pad.setButton(button, false);
        SDL_JoystickUpdate();
    }
    // An odd negative value shows that the axis comes through with its sign and without scaling.
    pad.setAxis(padLeftX, -12345);
    SDL_JoystickUpdate();
    EXPECT_EQ(SDL_JoystickGetAxis(joystick, 0), -12345);
    SDL_JoystickClose(joystick);
}

TEST_F(PadTest, AUserSettingForTheLayerStays) {
    // The last argument makes setenv replace the "1" that SetUp left there.
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "0", 1);
    askPadLayout();
    EXPECT_STREQ(std::getenv("SDL12COMPAT_USE_GAME_CONTROLLERS"), "0");
}

// Checks the mapping step by step. A command lists left, right, jump and fire in that order. The
// dead zone includes its edge on both sides: -8000 and 8000 give nothing, -8001 runs left and 8001
// runs right.
TEST_F(PadTest, StickAndButtonsMakeThePlayersCommand) {
    VirtualPad pad;
    choosePads(false);
    // With one pad plugged, its SDL index is 0. Without this match the steps below would test
    // nothing, so the test stops here.
    ASSERT_EQ(playerPads[0], 0);
    struct Case {
        const char* what;
        std::function<void()> move;
        PlayerCommand command;
    } cases[] = {
        {"at rest", [] {}, {}},
        {"stick left to the dead zone's edge", [&] { pad.setAxis(padLeftX, -8000); }, {}},
        {"stick just past it", [&] { pad.setAxis(padLeftX, -8001); }, {true, false, false, false}},
        {"stick right to the edge", [&] { pad.setAxis(padLeftX, 8000); }, {}},
        {"stick just past it", [&] { pad.setAxis(padLeftX, 8001); }, {false, true, false, false}},
        {"stick up does not jump", [&] { pad.setAxis(padLeftX, 0), pad.setAxis(padLeftY, -32768); }, {}},
        {"d-pad left",
         [&] { pad.setAxis(padLeftY, 0), pad.setButton(padDpadLeft, true); },
         {true, false, false, false}},
        {"d-pad right",
         [&] { pad.setButton(padDpadLeft, false), pad.setButton(padDpadRight, true); },
         {false, true, false, false}},
        {"d-pad up",
         [&] { pad.setButton(padDpadRight, false), pad.setButton(padDpadUp, true); },
         {false, false, true, false}},
        {"bottom face button",
         [&] { pad.setButton(padDpadUp, false), pad.setButton(padA, true); },
         {false, false, true, false}},
        {"top face button does nothing", [&] { pad.setButton(padA, false), pad.setButton(padY, true); }, {}},
        {"d-pad down does nothing",
         [&] { pad.setButton(padY, false), pad.setButton(padDpadDown, true); },
         {}},
        {"right face button fires",
         [&] { pad.setButton(padDpadDown, false), pad.setButton(padB, true); },
         {false, false, false, true}},
        {"left face button fires",
         [&] { pad.setButton(padB, false), pad.setButton(padX, true); },
         {false, false, false, true}},
    };
    // The cases share one pad and must run in this order, since each one first undoes what the
    // case before it held. "d-pad left", for example, recentres the stick pushed up one case
    // earlier.
    for (const Case& c : cases) {
        c.move();
        PlayerCommand commands[2];
        readFrame(commands);
        EXPECT_TRUE(commands[0] == c.command) << c.what;
        EXPECT_TRUE(commands[1] == PlayerCommand{}) << c.what << ": the keyboard player holds nothing";
    }
}

TEST_F(PadTest, WithTheLayerTurnedOffAPadIsReadRaw) {
    // Shown raw, the virtual pad has no hat and its d-pad buttons mean nothing to the game.
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "0", 1);
    // Plugged after the setting has changed to "0", so the layer shows this pad in its raw form
    // rather than in the controller order.
    VirtualPad pad;
    choosePads(false);
    ASSERT_EQ(playerPads[0], 0);
    struct Case {
        const char* what;
        std::function<void()> move;
        PlayerCommand command;
    } cases[] = {
        {"first stick left", [&] { pad.setAxis(padLeftX, -20000); }, {true, false, false, false}},
        {"button 13 is no d-pad", [&] { pad.setAxis(padLeftX, 0), pad.setButton(padDpadLeft, true); }, {}},
        {"button 0 jumps",
         [&] { pad.setButton(padDpadLeft, false), pad.setButton(padA, true); },
         {false, false, true, false}},
        {"button 2 fires",
         [&] { pad.setButton(padA, false), pad.setButton(padX, true); },
         {false, false, false, true}},
    };
    // These cases build on each other too: the stick is centred in the second one, and each button
    // is let go as the next goes down.
    for (const Case& c : cases) {
        c.move();
        PlayerCommand commands[2];
        readFrame(commands);
        EXPECT_TRUE(commands[0] == c.command) << c.what;
    }
}

// Fire lasts until the next event that counts, from either player. Resting-stick wobble, the
// vertical axis and unused buttons do not count. A stick crossing the dead zone, an unbound key,
// or the other player's fire does, and it ends the shooting even though the button is still down.
TEST_F(PadTest, AHeldFireButtonKeepsFiringThroughARestingStick) {
    VirtualPad pad;
    choosePads(false);
    const auto pressKey = [](int key) {
        SDL_Event press{};
        // SDL_Event is a union whose members all begin with the type, so both assignments write
        // the same byte.
        press.type = press.key.type = SDL_KEYDOWN;
        press.key.keysym.sym = static_cast<SDLKey>(key);
        // SDL 1.2 returns 0 when the event was queued. A failed ASSERT leaves only this lambda,
        // which must return void for the macro to compile.
        ASSERT_EQ(SDL_PushEvent(&press), 0);
    };
    // The two fire buttons act as one. Pressing X while B is held is no new press, so the keyboard
    // player goes on firing; releasing B with X still down changes nothing either. Only the
    // release of the last one counts, and that stops the keyboard player's fire.
    struct Step {
        const char* what;
        std::function<void()> events;
        bool padFires, keyboardFires;
    } steps[] = {
        {"fire button pressed", [&] { pad.setButton(padB, true); }, true, false},
        {"no event", [] {}, true, false},
        {"the stick wobbles inside the dead zone", [&] { pad.setAxis(padLeftX, 3000); }, true, false},
        {"and back", [&] { pad.setAxis(padLeftX, -7999); }, true, false},
        {"the other stick and a button that does nothing",
         [&] { pad.setAxis(padLeftY, 20000), pad.setButton(padY, true); }, true, false},
        {"the stick pushed past the dead zone", [&] { pad.setAxis(padLeftX, -20000); }, false, false},
        {"fire button released", [&] { pad.setButton(padB, false); }, false, false},
        {"fire button pressed again", [&] { pad.setButton(padB, true); }, true, false},
        {"a key of nobody's", [&] { pressKey(keyDown); }, false, false},
        {"the keyboard player's fire", [&] { pressKey(keyRightCtrl); }, false, true},
        {"the pad's stick comes back to rest", [&] { pad.setAxis(padLeftX, 4000); }, false, false},
        {"the keyboard player's fire again", [&] { pressKey(keyRightCtrl); }, false, true},
        {"the stick wobbles again", [&] { pad.setAxis(padLeftX, -4000); }, false, true},
        {"the second fire button, the first still held", [&] { pad.setButton(padX, true); }, false, true},
        {"the first released, the second still held", [&] { pad.setButton(padB, false); }, false, true},
        {"the second released too", [&] { pad.setButton(padX, false); }, false, false},
    };
    for (const Step& step : steps) {
        step.events();
        PlayerCommand commands[2];
        readFrame(commands);
        EXPECT_EQ(commands[0].fire, step.padFires) << step.what;
        EXPECT_EQ(commands[1].fire, step.keyboardFires) << step.what;
    }
}

// Both players ask for the same name, so the match must hand out each pad once: index 0 to player
// 1 and index 1 to player 2.
TEST_F(PadTest, TwoPadsOfOneNameGoOneToEachPlayer) {
    VirtualPad first, second;
    ASSERT_EQ(connectedPads(), (std::vector<std::string>{"Virtual Controller", "Virtual Controller"}));
    choosePads(true);
    EXPECT_EQ(playerPads[0], 0);
    EXPECT_EQ(playerPads[1], 1);
    // Each step adds to what the steps before it hold.
    struct Step {
        const char* what;
        std::function<void()> events;
        // These members are the expected commands of the two players. Inside the lambdas the same
        // names mean the pads.
        PlayerCommand first, second;
    } steps[] = {
        {"the second pad's stick left",
         [&] { second.setAxis(padLeftX, -30000); },
         {},
         {true, false, false, false}},
        {"the first pad's jump",
         [&] { first.setButton(padA, true); },
         {false, false, true, false},
         {true, false, false, false}},
        {"the second pad's fire",
         [&] { second.setButton(padB, true); },
         {false, false, true, false},
         {true, false, false, true}},
        {"the first pad's fire",
         [&] { first.setButton(padX, true); },
         {false, false, true, true},
         {true, false, false, false}},
        {"the second pad's fire let go and its other fire pressed",
         [&] { second.setButton(padB, false), second.setButton(padX, true); },
         {false, false, true, false},
         {true, false, false, true}},
    };
    // Runs and jumps add up across the steps, but fire moves to whoever pressed last. In the final
    // step B is released before X goes down; pressed the other way round, X would join a fire
    // already held and start nothing.
    for (const Step& step : steps) {
        step.events();
        PlayerCommand commands[2];
        readFrame(commands);
        EXPECT_TRUE(commands[0] == step.first) << step.what;
        EXPECT_TRUE(commands[1] == step.second) << step.what;
    }
}

// The match loop on a floor with a spawn point at each end.
class PadMatchTest : public PadTest {
  protected:
    void SetUp() override {
        PadTest::SetUp();
        clearWorld();
        // The spawn points lie far apart over an unbroken floor, so one fighter can run without
        // falling or reaching the other.
        folder.write("level.map", textLevelFile(rowsFrom(20, {"  s                          s  ",
                                                              "################################"})));
        settings = Settings{};
        std::strcpy(settings.levelPath, (folder / "level.map").c_str());
        settings.fps = 1000;
        settings.killLimit = 50;
    }
    void TearDown() override {
        clearWorld();
        PadTest::TearDown();
    }
    static void play(int frames) {
        // A failed ASSERT returns from play but not from the calling test, which carries on with
        // its own checks.
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(playMatchFrame()) << "frame " << i;
    }
    // As a member it is made before SetUp and removed after TearDown, so the level file exists for
    // the whole match.
    ScratchFolder folder;
};

TEST_F(PadMatchTest, APadSteersItsFighterAndUnpluggedLeavesItStanding) {
    VirtualPad pad;
    choosePads(false);
    startMatch();
    Player& fighter = *players[0];
    const Player& other = *players[1];
    // Lets both fighters drop from their spawn points and settle before positions are noted.
    play(40);
    const double otherX = other.x;
    double x = fighter.x;
    // Steers towards the far side of x 320, so the run has room whichever spawn point was drawn.
    // From x 80 the stick goes right, away is 1, and x must pass 90 after ten frames.
    pad.setAxis(padLeftX, fighter.x < 320 ? 30000 : -30000);
    const double away = fighter.x < 320 ? 1 : -1;
    play(10);
    EXPECT_GT((fighter.x - x) * away, 10) << "the stick runs the fighter across the floor";

    pad.setAxis(padLeftX, 0);
    play(30);
    x = fighter.x;
    for (int frame = 0; frame < 10; ++frame) {
        // Every frame brings a fresh axis value, swinging between -6000 and 6000, both inside the
        // 8000 dead zone.
        pad.setAxis(padLeftX, frame % 2 ? 6000 : -6000);
        play(1);
    }
    // Friction never quite stops a fighter, so "at rest" is a drift far below one running step.
    EXPECT_NEAR(fighter.x, x, 0.01) << "a stick wobbling inside the dead zone stays at rest";

    const double y = fighter.y;
    pad.setButton(padA, true);
    play(3);
    // y grows downwards, so a jump makes it smaller.
    EXPECT_LT(fighter.y, y - 5) << "the bottom face button jumps";
    pad.setButton(padA, false);
    // Time to land again before the d-pad run.
    play(60);

    pad.setButton(fighter.x < 320 ? padDpadRight : padDpadLeft, true);
    play(5);
    // The d-pad button is still down at this moment. Its command must end with the pad, or the
    // fighter would keep running.
    pad.unplug();
    play(30);
    x = fighter.x;
    play(10);
    EXPECT_NEAR(fighter.x, x, 0.01) << "unplugged, the fighter comes to rest and the match goes on";
    // Exact equality is meant: this fighter got no command, so it has no drift to allow for.
    EXPECT_EQ(other.x, otherX) << "the keyboard player's fighter never moved";
}

} // namespace
