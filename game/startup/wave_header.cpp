// The RIFF/WAVE chunk walk: every length is checked against the bytes that are really there.
#include "startup/wave_header.h"

#include <cstring>

namespace {

// Checks a sound file held in memory and reports either its format and length or the reason it is
// refused. readWaveHeader walks the chunks from byte 12, needs the format chunk before the
// samples, and returns at the first data chunk, so whatever follows that is not examined. Numbers
// are put together byte by byte, which works at any alignment and on any byte order.
uint32_t le16(const uint8_t* at) {
    return at[0] | at[1] << 8;
}

uint32_t le32(const uint8_t* at) {
    return le16(at) | le16(at + 2) << 16;
}

WaveHeader refused(const char* fault) {
    return {fault, 0, 0, 0, 0, 0};
}

} // namespace

WaveHeader readWaveHeader(const uint8_t* bytes, size_t size) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return refused("not a RIFF/WAVE file");
    // Kept in 64 bits so the sum can't wrap: a length of 0xFFFFFFFF plus 8 would become 7 in 32
    // bits and pass the next test.
    const uint64_t riffEnd = uint64_t{le32(bytes + 4)} + 8;
    if (riffEnd > size)
        return refused("the RIFF chunk is longer than the file");
    WaveHeader wave{};
    bool haveFormat = false;
    for (uint64_t at = 12; at + 8 <= riffEnd;) {
        const uint8_t* chunk = bytes + at;
        const uint64_t length = le32(chunk + 4);
        if (at + 8 + length > riffEnd)
            return refused("a chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            // The 16 bytes asked for here cover the reads below, which end at chunk + 23.
            if (length < 16 || le16(chunk + 8) != 1)
                return refused("its samples are not plain PCM");
            wave.channels = le16(chunk + 10);
            wave.rate = le32(chunk + 12);
            wave.bitsPerSample = le16(chunk + 22);
            const uint32_t blockAlign = le16(chunk + 20);
            if (wave.channels < 1 || wave.channels > 2 ||
                (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) || wave.rate == 0 ||
                blockAlign != wave.channels * wave.bitsPerSample / 8)
                return refused("its sample format is not 8- or 16-bit PCM in 1 or 2 channels");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return refused("its samples come before their format");
            // The format checks leave 1, 2 or 4 here, so the divisions below never meet zero.
            const uint32_t frameBytes = wave.channels * wave.bitsPerSample / 8;
            if (length < frameBytes)
                return refused("it holds no sound");
            wave.dataBytes = static_cast<uint32_t>(length);
            // Whole frames only: 10 bytes of 4-byte frames count as 2. At a rate of 22050, 88200
            // such bytes give 1 second.
            wave.seconds = static_cast<double>(length / frameBytes) / wave.rate;
            return wave;
        }
        // The mixer's music reader steps over chunks without their pad byte; an odd chunk before the
        // samples would send it looking for them past the end of the file.
        if (length & 1)
            return refused("a chunk before the samples has an odd length");
        at += 8 + length;
    }
    return refused("it holds no samples");
}
