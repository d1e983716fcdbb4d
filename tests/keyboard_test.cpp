// The match's view of the keyboard: masked held keys and the event record that decides firing.
#include "entities/entity.h"
#include "input/controls.h"
#include "input/keyboard.h"
#include "match/match.h"
#include "match/pause.h"

#include "files/options.h"
#include "key_sets.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// Pushes a key event, or any other event of the given type.
void pushEvent(Uint8 type, int key) {
    // Zeroed first, so an event that is not a key, such as a mouse motion, goes out with blank
    // fields; `key` is ignored for it.
    SDL_Event event{};
    event.type = type;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
        // In SDL's event union `event.key.type` shares its storage with `event.type`, so this sets
        // the same byte again and keeps the key view complete.
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = static_cast<SDLKey>(key);
    }
    // A failed ASSERT returns only from this helper: the calling test is marked failed but runs on
    // with the event missing. Success is 0 here, and a full queue gives an error.
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        // Events still queued from opening the screen or from an earlier test would be drained in
        // the first frame and could become its last event, so the queue is emptied before the
        // record is reset.
        SDL_Event ignored;
        while (SDL_PollEvent(&ignored)) {
        }
        resetKeyboard();
    }
    void TearDown() override {
        // The tests write into SDL's own key array, which outlives them. Clearing the whole of it
        // releases every key they held, and the global key bindings are put back below, because
        // the next test starts from both.
        std::memset(SDL_GetKeyState(nullptr), 0, SDLK_LAST);
        playerKeys[0] = defaultKeys[0];
        playerKeys[1] = defaultKeys[1];
    }
};

// The frame's commands as the match reads them, after draining the given events.
void readFrame(PlayerCommand commands[2]) {
    // Draining comes first because firing is read from the record the drain leaves; the other way
    // round, the commands would show the previous frame's fire.
    drainEvents();
    readCommands(commands);
}

TEST_F(KeyboardTest, ChosenKeysTakeThePlaceOfTodaysInEveryRule) {
    // The pointer leads to SDL's live array, so a write to it holds or releases a key at once,
    // without any event.
    Uint8* held = SDL_GetKeyState(nullptr);
    // The options are global and the commands are read through the match; the defaults keep a
    // steering choice set elsewhere from replacing the keyboard on either side.
    options = Options{};
    for (const KeySet& set : keySets) {
        // Each set starts with no event on record, so what the previous set's steps left cannot
        // decide this set's first frames.
        resetKeyboard();
        playerKeys[0] = set.keys[0];
        playerKeys[1] = set.keys[1];
        PlayerCommand commands[2];
        readFrame(commands);
        EXPECT_TRUE(commands[0] == PlayerCommand{} && commands[1] == PlayerCommand{})
            << set.name << ": at rest";

        // Each held key moves its own player in its own way and nobody else; fire needs a key-down.
        for (int player = 0; player < 2; ++player) {
            const KeyBinding& keys = set.keys[player];
            // The commands list left, right, jump, fire in that order. The fire key's row expects
            // an empty command, because here it is held in SDL's array with no key-down event
            // behind it.
            const struct {
                int key;
                PlayerCommand command;
            } roles[] = {{keys.left, {true, false, false, false}},
                         {keys.right, {false, true, false, false}},
                         {keys.jump, {false, false, true, false}},
                         {keys.fire, {}}};
            for (const auto& role : roles) {
                // Only one key is held at a time: it is released at the end of the turn, otherwise
                // the next role would show two moves in one command.
                held[role.key] = 1;
                readFrame(commands);
                EXPECT_TRUE(commands[player] == role.command) << set.name << ": key " << role.key;
                EXPECT_TRUE(commands[1 - player] == PlayerCommand{}) << set.name << ": key " << role.key;
                held[role.key] = 0;
            }
        }
        // Keys of the other sets that this set does not use move nobody.
        for (const KeySet& other : keySets)
            for (const KeyBinding& keys : other.keys)
                for (int key : {keys.left, keys.right, keys.jump, keys.fire}) {
                    // Skips keys that either player of this set uses. For "swapped", the eight
                    // keys of "today's keys" are all in use, so only the eight of "new keys" are
                    // tried; for "new keys", today's eight are tried twice, once from each of the
                    // other sets.
                    bool used = false;
                    for (const KeyBinding& own : set.keys)
                        used =
                            used || key == own.left || key == own.right || key == own.jump || key == own.fire;
                    if (used)
                        continue;
                    held[key] = 1;
                    readFrame(commands);
                    EXPECT_TRUE(commands[0] == PlayerCommand{} && commands[1] == PlayerCommand{})
                        << set.name << ": unused key " << key;
                    held[key] = 0;
                }

        // The fire rule: the frame's last event decides, and a held fire key fires on until another
        // event comes.
        const int fire1 = set.keys[0].fire, fire2 = set.keys[1].fire;
        // The steps form one sequence and cannot be reordered: an empty event list expects the
        // result of the step before it. No key is held in SDL's array meanwhile, so the expected
        // fire comes from events alone.
        struct Step {
            const char* what;
            std::vector<std::pair<Uint8, int>> events;
            bool player1, player2;
        } steps[] = {
            {"first player's fire pressed", {{SDL_KEYDOWN, fire1}}, true, false},
            {"no event: it keeps firing", {}, true, false},
            {"both pressed, the second last", {{SDL_KEYDOWN, fire1}, {SDL_KEYDOWN, fire2}}, false, true},
            {"no event again", {}, false, true},
            {"both pressed, the first last", {{SDL_KEYDOWN, fire2}, {SDL_KEYDOWN, fire1}}, true, false},
            {"another player's move key", {{SDL_KEYDOWN, set.keys[1].left}}, false, false},
            {"second player's fire", {{SDL_KEYDOWN, fire2}}, false, true},
            {"its own release", {{SDL_KEYUP, fire2}}, false, false},
            {"first player's fire again", {{SDL_KEYDOWN, fire1}}, true, false},
            {"the mouse moving", {{SDL_MOUSEMOTION, 0}}, false, false},
        };
        for (const Step& step : steps) {
            // All of a step's events are queued before the single drain in readFrame, which makes
            // them one frame. With both fire keys pressed, the order of pushing therefore picks
            // the one that fires.
            for (const auto& [type, key] : step.events)
                pushEvent(type, key);
            readFrame(commands);
            EXPECT_EQ(commands[0].fire, step.player1) << set.name << ": " << step.what;
            EXPECT_EQ(commands[1].fire, step.player2) << set.name << ": " << step.what;
        }
    }
}

// Asks the event record directly, without commands or bindings. Each step is one event in a frame
// of its own, and it must displace what the step before left: Tab fires, right Ctrl takes over,
// then A silences both.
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
    // The queue is empty in these drains, so they must leave the record as it was; a drain that
    // cleared it would stop the fire after one frame.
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
    // One below the first key and one past the last: an index outside 0 to keyCount - 1 reads as
    // not held.
    EXPECT_FALSE(keyState[-1]);
    EXPECT_FALSE(keyState[keyCount]);
}

TEST_F(KeyboardTest, EachPlayersCommandComesFromItsOwnKeysOnly) {
    Uint8* held = SDL_GetKeyState(nullptr);
    // Each row holds one key and gives the command expected from each player's default keys. The
    // bindings are passed in directly, so playerKeys plays no part.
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
    // The reverse of the rows above: the fire keys now have key-down events but are not held in
    // SDL's array, and they fire all the same. Tab's later event then takes the fire away from the
    // second player.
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

// Pause, and P where no player has it, pause the match; a player's P steers instead.
TEST_F(KeyboardTest, PauseAndAFreePPauseTheMatch) {
    // The last member of a binding is the fire key, so in the last two rows P is the second
    // player's fire: it no longer pauses, while key 19 still does.
    const struct {
        int key;
        KeyBinding second;
        bool pauses;
    } cases[] = {
        {19, defaultKeys[1], true},
        {'p', defaultKeys[1], true},
        {'o', defaultKeys[1], false},
        {'p', {keyLeft, keyRight, keyUp, 'p'}, false},
        {19, {keyLeft, keyRight, keyUp, 'p'}, true},
    };
    for (const auto& c : cases) {
        // Set before the question is asked, because the answer for P depends on the keys the
        // players have at that moment.
        playerKeys[1] = c.second;
        EXPECT_EQ(isPauseKey(c.key), c.pauses) << "key " << c.key;
        pushEvent(SDL_KEYDOWN, c.key);
        pushEvent(SDL_KEYUP, c.key);
        // A further key-down makes sure the pause key is not the drain's last event. Unlike fire,
        // a pause request must be noticed anywhere among the events.
        pushEvent(SDL_KEYDOWN, 'a');
        drainEvents();
        EXPECT_EQ(pauseRequested(), c.pauses) << "key " << c.key << " among others in a drain";
        drainEvents();
        // The request lasts for one drain; if it stayed, the match would pause again straight
        // after going on.
        EXPECT_FALSE(pauseRequested()) << "key " << c.key << ": a drain without it";
    }
}

// The pause ends at the next pause key (the match goes on) or at Escape (it ends); other keys, the
// player's P among them, wait on, and no frame passes.
TEST_F(KeyboardTest, APauseEndsAtThePauseKeyOrEscape) {
    // The keys are taken in order and the first that decides ends the pause. In the third row P is
    // the second player's fire and is passed by, so Escape ends the match; in the fourth, Escape
    // comes before P can resume it.
    const struct {
        std::vector<int> pressed;
        KeyBinding second;
        bool goesOn;
    } cases[] = {
        {{'a', keyTab, 'p'}, defaultKeys[1], true},
        {{'a', 19}, defaultKeys[1], true},
        {{'p', keyEscape}, {keyLeft, keyRight, keyUp, 'p'}, false},
        {{keyEscape, 'p'}, defaultKeys[1], false},
    };
    for (const auto& c : cases) {
        playerKeys[1] = c.second;
        // Queued before the call, since holdPaused waits for a deciding key and nothing else in
        // the test would supply one; each row therefore needs such a key.
        for (const int key : c.pressed)
            pushEvent(SDL_KEYDOWN, key);
        const int32_t frame = frameCounter;
        EXPECT_EQ(holdPaused(), c.goesOn) << "first key " << c.pressed[0];
        EXPECT_EQ(frameCounter, frame);
    }
}

// The keys that switch between the window and full screen are no keys of play: a held fire goes on
// through them, unless a player has F11 as a key, when it counts as ever.
TEST_F(KeyboardTest, TheFullScreenKeysArePassedOverInPlay) {
    // Return switches only with Alt held. Alone it is an ordinary key, which replaces Tab as the
    // last event and so ends the fire.
    const struct {
        int key;
        SDLMod held;
        KeyBinding second;
        bool fireGoesOn;
    } cases[] = {
        {SDLK_F11, KMOD_NONE, defaultKeys[1], true},
        {SDLK_RETURN, KMOD_LALT, defaultKeys[1], true},
        {SDLK_RETURN, KMOD_NONE, defaultKeys[1], false},
        {SDLK_F11, KMOD_NONE, {keyLeft, keyRight, keyUp, SDLK_F11}, false},
    };
    for (const auto& c : cases) {
        playerKeys[1] = c.second;
        // Tab is pressed anew for each row, so a fire ended by one row does not carry into the
        // next.
        pushEvent(SDL_KEYDOWN, keyTab);
        // Built by hand because pushEvent sets no modifier. Both the press and the release are
        // sent: if either were recorded, Tab would no longer be the last event and the held fire
        // would stop.
        for (const Uint8 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = event.key.type = type;
            event.key.keysym.sym = static_cast<SDLKey>(c.key);
            event.key.keysym.mod = c.held;
            ASSERT_EQ(SDL_PushEvent(&event), 0);
        }
        drainEvents();
        EXPECT_EQ(lastEventIsKeyDown(keyTab), c.fireGoesOn) << "key " << c.key << " held " << c.held;
    }
}
