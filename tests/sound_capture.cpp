// Hearing which sound slot the game plays on which mixer channel, with the dummy audio driver.
#include "sound_capture.h"

#include "platform/assets.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

SoundCapture::SoundCapture() {
    openTestScreen();
    // Opened once and left open until the program ends, so every test that listens hears the same
    // device. It is closed at exit, before the mixing thread could outlive what it reads.
    static const bool opened = [] {
        const bool ok = Mix_OpenAudio(22050, AUDIO_U8, 1, 1024) == 0;
        if (ok)
            std::atexit([] { Mix_CloseAudio(); });
        return ok;
    }();
    EXPECT_TRUE(opened) << Mix_GetError();
    // Long enough to be still playing whenever the test looks, however busy the machine.
    folder_.write("long.wav", silentWav(60000));
    for (Mix_Chunk*& sound : sounds)
        sound = Mix_LoadWAV((folder_ / "long.wav").c_str());
}

SoundCapture::~SoundCapture() {
    Mix_HaltChannel(-1);
    freeLoadedAssets();
}

int SoundCapture::slotOn(int channel) const {
    if (!Mix_Playing(channel))
        return -1;
    for (int slot = 0; slot < soundSlotCount; ++slot)
        if (sounds[slot] && Mix_GetChunk(channel) == sounds[slot])
            return slot;
    return -1;
}

void SoundCapture::silence() const {
    Mix_HaltChannel(-1);
}
