// Sounds play once on the mixer channel they are given, cutting off what that channel played.
#include "platform/sound.h"

#include "files/options.h"
#include "platform/assets.h"
#include "test_support.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

namespace {

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_U8, 1, 1024), 0) << Mix_GetError();
        // Long enough to be still playing whenever the test looks, however busy the machine.
        folder.write("long.wav", silentWav(60000));
        for (int slot : {5, 6})
            sounds[slot] = Mix_LoadWAV((folder / "long.wav").c_str());
    }
    void TearDown() override {
        Mix_HaltChannel(-1);
        freeLoadedAssets();
        Mix_CloseAudio();
    }
    // The channels that play, as "0 3 ".
    static std::string playingChannels() {
        std::string numbers;
        for (int channel = 0; channel < 8; ++channel)
            if (Mix_Playing(channel))
                numbers += std::to_string(channel) + " ";
        return numbers;
    }
    ScratchFolder folder;
};

TEST_F(SoundTest, EachRequestPlaysItsSlotOnItsChannel) {
    playSound(5, 2);
    EXPECT_EQ(playingChannels(), "2 ");
    EXPECT_EQ(Mix_GetChunk(2), sounds[5]);

    playSound(6, 2);
    EXPECT_EQ(playingChannels(), "2 ") << "the channel's earlier sound is cut off";
    EXPECT_EQ(Mix_GetChunk(2), sounds[6]);

    playSoundAt(600, 400, 5, 4);
    EXPECT_EQ(playingChannels(), "2 4 ");
    EXPECT_EQ(Mix_GetChunk(4), sounds[5]);
    EXPECT_TRUE(isChannelPlaying(4));
    EXPECT_FALSE(isChannelPlaying(3));

    for (int slot : {7, -1, soundSlotCount})
        playSound(slot, 3);
    EXPECT_EQ(playingChannels(), "2 4 ") << "empty and unknown slots play nothing";
}

TEST_F(SoundTest, AClosedDevicePlaysNothingAndHasNothingPlaying) {
    playSound(5, 2);
    // The mixer counts its opens; other tests may hold it open too, so close every one of them.
    const int opens = Mix_QuerySpec(nullptr, nullptr, nullptr);
    for (int i = 0; i < opens; ++i)
        Mix_CloseAudio();
    playSound(6, 2);
    EXPECT_FALSE(isChannelPlaying(2));
    EXPECT_FALSE(isChannelPlaying(0));
    for (int i = 0; i < opens; ++i)
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_U8, 1, 1024), 0) << "open again for the tests that follow";
}

} // namespace

// The chosen volumes reach the mixer on its own scale, every channel alike; full volume is the mixer's
// full volume, as the sounds always played.
TEST_F(SoundTest, TheChosenVolumesReachTheMixer) {
    folder.write("music.wav", silentWav(60000));
    levelMusic = Mix_LoadMUS((folder / "music.wav").c_str());
    ASSERT_NE(levelMusic, nullptr) << Mix_GetError();
    const struct {
        int32_t sound;
        int soundMixer;
        int32_t music;
        int musicMixer;
    } cases[] = {{100, 128, 0, 0}, {50, 64, 50, 64}, {1, 1, 99, 126}, {0, 0, 100, 128}};
    for (const auto& c : cases) {
        options.soundVolume = c.sound;
        options.musicVolume = c.music;
        applySoundVolume();
        for (int channel : {0, 4, 7})
            EXPECT_EQ(Mix_Volume(channel, -1), c.soundMixer) << c.sound << "% on channel " << channel;
        playLevelMusic();
        EXPECT_EQ(Mix_VolumeMusic(-1), c.musicMixer) << c.music << "% of the music";
    }
    options = Options{};
    applySoundVolume();
}
