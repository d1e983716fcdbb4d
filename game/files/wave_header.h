// Checking a RIFF/WAVE sound file before the mixer sees it: its chunks must fit the file, its samples be
// plain PCM.
#pragma once

#include <cstddef>
#include <cstdint>

struct WaveHeader {
    const char* fault; // why the file is refused; null when it may be handed to the mixer
    uint32_t channels, rate, bitsPerSample, dataBytes;
    double seconds; // how long it plays, whatever rate the mixer converts it to
};

// Longer sounds are refused: converted to the mixer's rate, a few seconds' worth of file could
// otherwise take gigabytes.
constexpr double longestSoundSeconds = 300;

// Walks the chunks of a RIFF/WAVE file. It is refused unless every chunk lies inside the file and inside
// the RIFF chunk's own length, a "fmt " chunk describing 8- or 16-bit PCM in 1 or 2 channels comes
// before the first "data" chunk, no chunk before that has an odd length, and the "data" chunk holds at
// least one whole sample frame.
WaveHeader readWaveHeader(const uint8_t* bytes, size_t size);
