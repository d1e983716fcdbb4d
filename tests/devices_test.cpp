// Settling each person's device: usable chosen keys kept, unusable ones and missing pads put back once.
#include "input/devices.h"

#include "input/keyboard.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include <optional>
#include <string>
#include <vector>

namespace {

// These keys clash with neither player's default keys, so they stay usable whichever player
// chooses them.
const KeyBinding mine{106, 108, 105, 32}; // J L I Space
// Shares keys with the defaults of player 2, so player 1 can keep it only while player 2 is off
// the keyboard.
const KeyBinding arrowsAndDown{keyLeft, keyRight, keyUp, keyDown};

// An empty choice means the default keys. Where both chose and clash, player 2 yields first, and
// player 1 is then compared with what player 2 ended up with. In the case where both yield, player
// 2 loses its choice over the left arrow, gets its defaults, and these clash with player 1's
// arrows, so player 1 falls back too. This is why the line for keys2 comes before the one for
// keys1.
TEST(DevicesTest, UnusableKeysPutThatPlayerBackOnTodaysKeys) {
    const std::optional<KeyBinding> none;
    struct Case {
        const char* what;
        std::optional<KeyBinding> chosen[2];
        bool onKeyboard[2];
        KeyBinding settled[2];
        std::vector<std::string> said; // the start of each line said
    } cases[] = {
        {"nothing chosen", {none, none}, {true, true}, {defaultKeys[0], defaultKeys[1]}, {}},
        {"usable keys", {mine, none}, {true, true}, {mine, defaultKeys[1]}, {}},
        {"both swapped",
         {defaultKeys[1], defaultKeys[0]},
         {true, true},
         {defaultKeys[1], defaultKeys[0]},
         {}},
        {"no key 0",
         {KeyBinding{0, 108, 105, 32}, none},
         {true, true},
         {defaultKeys[0], defaultKeys[1]},
         {"keys1=0 108 105 32 names a key that does not exist"}},
        {"no key between F15 and Num Lock",
         {none, KeyBinding{106, 108, 105, 297}},
         {true, true},
         {defaultKeys[0], defaultKeys[1]},
         {"keys2=106 108 105 297 names a key that does not exist"}},
        {"the last number a file may hold",
         {KeyBinding{106, 108, 511, 32}, none},
         {true, true},
         {defaultKeys[0], defaultKeys[1]},
         {"keys1=106 108 511 32 names a key that does not exist"}},
        {"Escape",
         {KeyBinding{106, 108, 105, keyEscape}, none},
         {true, true},
         {defaultKeys[0], defaultKeys[1]},
         {"keys1=106 108 105 27 names Escape"}},
        {"one key twice",
         {none, KeyBinding{106, 108, 105, 108}},
         {true, true},
         {defaultKeys[0], defaultKeys[1]},
         {"keys2=106 108 105 108 names the same key twice"}},
        {"the second takes the first's key",
         {none, KeyBinding{keyA, 108, 105, 32}},
         {true, true},
         {defaultKeys[0], defaultKeys[1]},
         {"keys2=97 108 105 32 shares a key with player 1"}},
        {"both chose, sharing one: the second yields",
         {mine, KeyBinding{keyLeft, keyRight, keyUp, 32}},
         {true, true},
         {mine, defaultKeys[1]},
         {"keys2=276 275 273 32 shares a key with player 1"}},
        {"the first takes today's keys of the second",
         {arrowsAndDown, none},
         {true, true},
         {defaultKeys[0], defaultKeys[1]},
         {"keys1=276 275 273 274 shares a key with player 2"}},
        {"both yield in turn",
         {arrowsAndDown, KeyBinding{keyLeft, 108, 105, 32}},
         {true, true},
         {defaultKeys[0], defaultKeys[1]},
         {"keys2=276 108 105 32 shares a key with player 1",
          "keys1=276 275 273 274 shares a key with player 2"}},
        {"a player off the keyboard shares nothing",
         {arrowsAndDown, none},
         {true, false},
         {arrowsAndDown, defaultKeys[1]},
         {}},
        {"nor are its keys judged",
         {none, KeyBinding{0, 0, 0, 0}},
         {true, false},
         {defaultKeys[0], defaultKeys[1]},
         {}},
    };
    openTestScreen();
    for (const Case& c : cases) {
        KeyBinding settled[2];
        std::vector<std::string> said;
        settleKeys(c.chosen, c.onKeyboard, settled, said);
        for (int player = 0; player < 2; ++player)
            EXPECT_TRUE(settled[player] == c.settled[player]) << c.what << ": player " << player + 1;
        // This has to stop the test on a mismatch, because the loop below indexes both lists by
        // the same number.
        ASSERT_EQ(said.size(), c.said.size()) << c.what;
        for (size_t i = 0; i < said.size(); ++i)
            EXPECT_EQ(said[i].rfind(c.said[i], 0), 0u) << c.what << ": " << said[i];
    }
}

// The launcher judges keys without SDL: its table of the keys that exist must be SDL's own.
TEST(DevicesTest, TheKeysThatExistAreThoseSdlNames) {
    // SDL fills in its key names when video starts, so the screen has to be open before they are
    // asked for.
    openTestScreen();
    // Both ends lie one step outside the valid numbers, so keyExists is also checked on -1 and on
    // keyCount.
    for (int key = -1; key <= keyCount; ++key) {
        // Numbers outside SDL's table are not handed to SDL; the null name stands for a key that
        // does not exist. For an unnamed number inside the table SDL returns the text "unknown
        // key", which is sorted out below.
        const char* name = key > 0 && key < keyCount ? SDL_GetKeyName(static_cast<SDLKey>(key)) : nullptr;
        EXPECT_EQ(keyExists(key), name && std::strcmp(name, "unknown key") != 0) << key;
    }
}

TEST(DevicesTest, EachFallbackIsNamedOnceAndTheMatchUsesTheSettledKeys) {
    openTestScreen();
    Options chosen;
    // The same key stands for two actions, which makes the whole set unusable, not just the
    // repeated key.
    chosen.devices[0].keys = KeyBinding{keyA, keyA, keyW, keyTab};
    chosen.players[1].control = Control::pad;
    // Player 2 has both a missing pad and usable keys of its own. The pad has to be settled before
    // the keys, since only a player on the keyboard has its keys judged and used.
    chosen.devices[1] = {mine, "No Such Pad"};
    testing::internal::CaptureStderr();
    settleDevices(chosen);
    // The whole output is compared, so a repeated line, an extra line or the other order fails.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "options.ini: pad2=No Such Pad is not connected; player 2 plays on the keyboard\n"
              "options.ini: keys1=97 97 119 9 names the same key twice; player 1 plays with today's keys\n");
    EXPECT_EQ(chosen.players[1].control, Control::keyboard);
    EXPECT_EQ(playerPads[1], -1);
    EXPECT_TRUE(playerKeys[0] == defaultKeys[0]);
    EXPECT_TRUE(playerKeys[1] == mine) << "the player without its pad plays with its own keys";
    // The settled keys are global, so the defaults are put back for the tests that run later.
    playerKeys[0] = defaultKeys[0];
    playerKeys[1] = defaultKeys[1];
}

} // namespace
