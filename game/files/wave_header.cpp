// The RIFF/WAVE chunk walk: every length is checked against the bytes that are really there.
#include "files/wave_header.h"

#include "files/file_bytes.h"

namespace {

WaveHeader refused(const char* fault) {
    return {fault, 0, 0, 0, 0, 0};
}

} // namespace

WaveHeader readWaveHeader(const uint8_t* bytes, size_t size) {
    const FileBytes file{bytes, size};
    if (!file.startsWith("RIFF") || !file.holdsAt(8, "WAVE"))
        return refused("not a RIFF/WAVE file");
    const uint64_t riffEnd = uint64_t{file.le32(4)} + 8;
    if (riffEnd > size)
        return refused("the RIFF chunk is longer than the file");
    WaveHeader wave{};
    bool haveFormat = false;
    for (uint64_t at = 12; at + 8 <= riffEnd;) {
        const uint64_t length = file.le32(at + 4);
        if (at + 8 + length > riffEnd)
            return refused("a chunk runs past the end of the file");
        if (file.holdsAt(at, "fmt ") && !haveFormat) {
            if (length < 16 || file.le16(at + 8) != 1)
                return refused("its samples are not plain PCM");
            wave.channels = file.le16(at + 10);
            wave.rate = file.le32(at + 12);
            wave.bitsPerSample = file.le16(at + 22);
            const uint32_t blockAlign = file.le16(at + 20);
            if (wave.channels < 1 || wave.channels > 2 ||
                (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) || wave.rate == 0 ||
                blockAlign != wave.channels * wave.bitsPerSample / 8)
                return refused("its sample format is not 8- or 16-bit PCM in 1 or 2 channels");
            haveFormat = true;
        } else if (file.holdsAt(at, "data")) {
            if (!haveFormat)
                return refused("its samples come before their format");
            const uint32_t frameBytes = wave.channels * wave.bitsPerSample / 8;
            if (length < frameBytes)
                return refused("it holds no sound");
            wave.dataBytes = static_cast<uint32_t>(length);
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
