// The match loop on a small level: its start sound, when items regrow, and what ends it.
#include "match/match.h"

#include "entities/entity.h"
#include "map/tilemap.h"
#include "match/keyboard.h"
#include "match/pacing.h"
#include "startup/assets.h"
#include "startup/settings.h"
#include "test_support.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// A level with nothing in it but an empty item source at (3, 5) that grows the blow weapon.
std::string levelWithEmptySource() {
    std::string bytes(4608, '\0');
    bytes[3072 + 2 * (5 * mapColumns + 3)] = static_cast<char>(attrFirstSource);
    return bytes;
}

class MatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_U8, 1, 1024), 0) << Mix_GetError();
        folder.write("level.map", levelWithEmptySource());
        folder.write("long.wav", silentWav(60000));
        // A different sound in every slot, so a sound from the wrong slot shows.
        for (int slot = 0; slot < soundSlotCount; ++slot)
            sounds[slot] = Mix_LoadWAV((folder / "long.wav").c_str());
        settings = Settings{};
        settings.killLimit = 50; // a limit of 0 would end the match after its first frame
        std::strcpy(settings.levelPath, (folder / "level.map").c_str());
        settings.fps = 1000;
        frameCounter = 0;
        resetKeyboard();
    }
    void TearDown() override {
        SDL_GetKeyState(nullptr)[keyEscape] = 0;
        Mix_HaltChannel(-1);
        freeLoadedAssets();
        Mix_CloseAudio();
    }
    ScratchFolder folder;
};

TEST_F(MatchTest, TheMatchStartsWithSoundThreeOnChannelOne) {
    startMatch();
    EXPECT_TRUE(Mix_Playing(1));
    EXPECT_EQ(Mix_GetChunk(1), sounds[3]);
    for (int channel : {0, 2, 3, 4})
        EXPECT_FALSE(Mix_Playing(channel)) << "channel " << channel;
}

TEST_F(MatchTest, ItemsRegrowOnTheFirstFrameAndOnEveryTwentyFifthAfter) {
    // A fresh empty source fills on its second regrowth pass: frames 0 and 25 of the match.
    startMatch();
    for (int frame = 0; frame < 25; ++frame)
        ASSERT_TRUE(playMatchFrame());
    EXPECT_EQ(itemAt(3, 5), 0) << "one pass after 25 frames";
    EXPECT_EQ(frameCounter, 25);
    ASSERT_TRUE(playMatchFrame());
    EXPECT_EQ(itemAt(3, 5), itemBlow) << "the second pass came with the 26th frame";
}

TEST_F(MatchTest, EscapeHeldEndsTheMatchAtTheEndOfTheFrame) {
    startMatch();
    ASSERT_TRUE(playMatchFrame());
    // Pressed while the frame runs: its key-down waits in the queue and SDL's state shows it held.
    SDL_Event press{};
    press.type = press.key.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&press), 0);
    SDL_GetKeyState(nullptr)[keyEscape] = 1;
    EXPECT_FALSE(playMatchFrame());
    EXPECT_EQ(frameCounter, 2) << "the frame in which Escape is seen still runs to its end";
}

} // namespace
