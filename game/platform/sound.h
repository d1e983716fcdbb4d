// Playing the loaded sounds on fixed mixer channels, and the level music.
#pragma once

// Plays sound slot `slot` once on mixer channel `channel`, cutting off what that channel played.
// An empty slot plays nothing.
void playSound(int slot, int channel);

// The same as playSound; explosions pass their position, which the mixer does not use.
void playSoundAt(int x, int y, int slot, int channel);

// While muted, playSound plays nothing: the computer tries moves out without being heard.
void muteSounds(bool muted);
bool soundsMuted();

// Whether a mixer channel is still playing.
bool isChannelPlaying(int channel);

// Starts the level music once, replacing any music that plays, at the chosen music volume.
void playLevelMusic();

// Sets how loud every sound channel plays, from the chosen sound volume; after the device is open.
void applySoundVolume();
