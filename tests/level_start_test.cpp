// Level start: markers out of the item layer, spawn points counted, the world emptied, keys released.
#include "map/level_start.h"

#include "entities/entity.h"
#include "input/keyboard.h"
#include "key_sets.h"
#include "map/tilemap.h"
#include "platform/assets.h"
#include "test_support.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Constructions less destructions, so a test can tell an entity that was destroyed from one merely
// unlinked from the world.
int liveLeftovers = 0;

// Something left in the world from an earlier level.
class Leftover : public Entity {
  public:
    Leftover() { ++liveLeftovers; }
    ~Leftover() override { --liveLeftovers; }
    void update() override {}
    void draw() override {}
};

class LevelStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        // The map is a global shared by the tests; zeroing it lets a test put down just the cells
        // it is about.
        std::memset(&tileMap, 0, sizeof tileMap);
        resetKeyboard();
    }
    void TearDown() override {
        // Taking the current head each time needs no iterator into a list that is changing under
        // the loop.
        while (entityHead)
            removeEntity(entityHead);
        // SDL hands out its own array, not a copy, so a key set by one test would still be down in
        // the next.
        Uint8* held = SDL_GetKeyState(nullptr);
        // The smaller of the two lengths, so the clearing stays inside SDL's array of SDLK_LAST
        // entries.
        std::memset(held, 0, keyCount > SDLK_LAST ? SDLK_LAST : keyCount);
    }
    // Writes the layers directly because setItem would arm the regrowth timer of a source cell.
    // Column 5, row 10 is index 10 * 32 + 5 = 325.
    static void put(int column, int row, int item, int attribute) {
        tileMap.item[row * mapColumns + column] = static_cast<uint16_t>(item);
        tileMap.attribute[row * mapColumns + column] = static_cast<uint16_t>(attribute);
    }
};

TEST_F(LevelStartTest, MarkersAreClearedWithoutArmingRegrowthAndSpawnPointsCounted) {
    // The markers at (0, 23) and (31, 0) lie on the edges of the grid and on the first and last
    // source attributes. Clearing them through setItem would leave a running timer.
    put(0, 23, itemJumpPadMarker, attrFirstSource);
    put(5, 10, itemJumpPadMarker, 0);
    put(31, 0, itemCrusherMarker, attrLastSource);
    // A marker on a spawn point must be cleared and still be counted.
    put(7, 7, itemCrusherMarker, attrSpawnPoint);
    put(1, 1, itemGun, attrSpawnPoint);
    put(2, 2, 0, attrSpawnPoint);
    put(3, 3, itemLadder, 0);
    startLevel();
    for (int cell : {23 * 32 + 0, 10 * 32 + 5, 0 * 32 + 31, 7 * 32 + 7}) {
        EXPECT_EQ(tileMap.item[cell], 0) << "cell " << cell;
        EXPECT_EQ(tileMap.regrowTimer[cell], 0) << "cell " << cell;
    }
    EXPECT_EQ(itemAt(1, 1), itemGun);
    EXPECT_EQ(itemAt(3, 3), itemLadder);
    // The marker at (7, 7), the gun at (1, 1) and the empty cell at (2, 2): what lies on a spawn
    // point does not affect the count.
    EXPECT_EQ(spawnPointCount, 3);

    std::memset(&tileMap, 0, sizeof tileMap);
    startLevel();
    EXPECT_EQ(spawnPointCount, 0) << "the count starts afresh at every level";
}

TEST_F(LevelStartTest, EveryEntityOfTheLastLevelIsFreed) {
    // The pointers are not kept, so the list head and the counter are what shows whether the
    // entities were freed.
    for (int i = 0; i < 5; ++i)
        new Leftover;
    ASSERT_EQ(liveLeftovers, 5);
    startLevel();
    EXPECT_EQ(entityHead, nullptr);
    EXPECT_EQ(liveLeftovers, 0);
}

TEST_F(LevelStartTest, KeysHeldThroughTheStartReadAsReleasedUntilPressedAgain) {
    // The dummy driver sends no key events, so the test holds keys by writing SDL's own key state.
    Uint8* held = SDL_GetKeyState(nullptr);
    const int released[] = {keyEscape, keyRightCtrl, keyLeftCtrl, keyUp, keyDown, keyLeft, keyRight};
    for (int key : released)
        held[key] = 1;
    // Two keys outside the released list, to show that the start does not simply clear the whole
    // keyboard.
    held[keyA] = held[keyW] = 1;
    // Proves that a write to SDL's array is seen through keyState, without which the later checks
    // would mean nothing.
    ASSERT_TRUE(keyState[keyEscape]);

    startLevel();
    for (int key : released)
        EXPECT_FALSE(keyState[key]) << "key " << key;
    EXPECT_TRUE(keyState[keyA]);
    EXPECT_TRUE(keyState[keyW]);

    // Each key counts again from its own next key-down, and only that key.
    for (size_t pressed = 0; pressed < std::size(released); ++pressed) {
        SDL_Event press{};
        press.type = press.key.type = SDL_KEYDOWN;
        press.key.keysym.sym = static_cast<SDLKey>(released[pressed]);
        ASSERT_EQ(SDL_PushEvent(&press), 0);
        // The pushed key-down has no effect on keyState until the queue is drained.
        drainEvents();
        // No key-up is sent, so earlier keys stay down: after index 2 is pressed, indexes 0 to 2
        // read as held and 3 to 6 as released.
        for (size_t key = 0; key < std::size(released); ++key)
            EXPECT_EQ(keyState[released[key]], key <= pressed)
                << "key " << released[key] << " after pressing key " << released[pressed];
    }
}

TEST_F(LevelStartTest, TheReleasedKeysFollowTheSecondPlayersChosenKeys) {
    Uint8* held = SDL_GetKeyState(nullptr);
    // Every key any set uses, and the keys released whatever the choice.
    std::vector<int> everyKey{keyEscape, keyLeftCtrl, keyDown, keyRightCtrl};
    // A key may get into the list more than once; that just repeats the same write and the same
    // check.
    for (const KeySet& set : keySets)
        for (const KeyBinding& keys : set.keys)
            everyKey.insert(everyKey.end(), {keys.left, keys.right, keys.jump, keys.fire});
    for (const KeySet& set : keySets) {
        resetKeyboard();
        // The keys must be chosen before startLevel, which picks the keys to release from the
        // second player's set.
        playerKeys[0] = set.keys[0];
        playerKeys[1] = set.keys[1];
        for (int key : everyKey)
            held[key] = 1;
        startLevel();
        const KeyBinding& second = set.keys[1];
        for (int key : everyKey) {
            // The right Ctrl key is expected to be released just when the second player uses it.
            // The first player's keys stay held unless they are among those listed here.
            const bool released = key == keyEscape || key == keyLeftCtrl || key == keyDown ||
                                  key == second.left || key == second.right || key == second.jump ||
                                  key == second.fire;
            EXPECT_EQ(keyState[key], !released) << set.name << ": key " << key;
        }
        // Each released key counts again from its own next key-down.
        for (int key : {second.left, second.right, second.jump, second.fire}) {
            SDL_Event press{};
            press.type = press.key.type = SDL_KEYDOWN;
            press.key.keysym.sym = static_cast<SDLKey>(key);
            ASSERT_EQ(SDL_PushEvent(&press), 0);
            drainEvents();
            EXPECT_TRUE(keyState[key]) << set.name << ": key " << key << " pressed again";
        }
        EXPECT_FALSE(keyState[keyEscape]) << set.name;
    }
    // The chosen keys are global, so the defaults go back for the tests that follow.
    playerKeys[0] = defaultKeys[0];
    playerKeys[1] = defaultKeys[1];
}

TEST_F(LevelStartTest, LevelMusicStartsOnceAtFullVolume) {
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_U8, 1, 1024), 0) << Mix_GetError();
    startLevel();
    EXPECT_FALSE(Mix_PlayingMusic()) << "no music loaded, the level starts silently";

    // Declared before the music is loaded and destroyed after it is freed, so the file exists for
    // as long as it may be read.
    ScratchFolder folder;
    folder.write("music.wav", silentWav());
    levelMusic = Mix_LoadMUS((folder / "music.wav").c_str());
    ASSERT_NE(levelMusic, nullptr) << Mix_GetError();
    // A low volume beforehand, so that finding the maximum afterwards proves startLevel set it.
    Mix_VolumeMusic(10);
    startLevel();
    EXPECT_TRUE(Mix_PlayingMusic());
    // An argument of -1 asks for the volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    // The tenth of a second of music plays once and stops; a looping one would still play at the deadline.
    const Uint32 deadline = SDL_GetTicks() + 10000;
    while (Mix_PlayingMusic() && SDL_GetTicks() < deadline)
        SDL_Delay(10);
    EXPECT_FALSE(Mix_PlayingMusic());
    Mix_HaltMusic();
    // The music is freed while the audio is still open, and the global is nulled so that nothing
    // later plays a freed pointer.
    Mix_FreeMusic(levelMusic);
    levelMusic = nullptr;
    Mix_CloseAudio();
}

} // namespace
