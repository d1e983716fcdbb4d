// Sound playback through SDL_mixer; every request tolerates an empty slot or a closed device.
#include "platform/sound.h"

#include "files/options.h"
#include "platform/assets.h"

#include <SDL_mixer.h>

namespace {

// Once the device is closed the mixer frees its channels but keeps their count, so asking about a
// channel would read freed memory.
bool deviceOpen() {
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

bool muted = false;

// The mixer's scale runs to MIX_MAX_VOLUME (128): full volume is the mixer's full volume.
int mixerVolume(int32_t percent) {
    return static_cast<int>(percent * MIX_MAX_VOLUME / fullVolume);
}

} // namespace

void muteSounds(bool on) {
    muted = on;
}

bool soundsMuted() {
    return muted;
}

void playSound(int slot, int channel) {
    if (muted || slot < 0 || slot >= soundSlotCount || !sounds[slot] || !deviceOpen())
        return;
    Mix_PlayChannel(channel, sounds[slot], 0);
}

void playSoundAt(int, int, int slot, int channel) {
    playSound(slot, channel);
}

bool isChannelPlaying(int channel) {
    return deviceOpen() && Mix_Playing(channel) != 0;
}

void playLevelMusic() {
    if (!levelMusic)
        return;
    Mix_PlayMusic(levelMusic, 0);
    Mix_VolumeMusic(mixerVolume(options.musicVolume));
}

void applySoundVolume() {
    if (deviceOpen())
        Mix_Volume(-1, mixerVolume(options.soundVolume));
}
