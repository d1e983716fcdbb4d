// The RIFF/WAVE check: which sound files reach the mixer, and how long they play.
#include "files/wave_header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds small WAV files in memory, passes them to readWaveHeader and checks either the format and
// length it reports or the fault it names. The builders nest: le16 and le32 write numbers lowest
// byte first, chunk puts a name and true length before a body, pcm fills a format chunk through
// format, and riff wraps the chunks into a file. Broken files come from the same builders with one
// part bent, left out or moved.
std::string le16(uint32_t v) {
    return {char(v), char(v >> 8)};
}
std::string le32(uint32_t v) {
    return le16(v) + le16(v >> 16);
}

// No padding byte is added after an odd-length body; a test that wants one appends it itself.
std::string chunk(const char* id, const std::string& body) {
    return id + le32(static_cast<uint32_t>(body.size())) + body;
}

// Nothing is checked for consistency, so tests can state a block size that does not fit the
// channels and bits.
std::string format(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits, uint32_t blockAlign) {
    return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * blockAlign) +
                             le16(blockAlign) + le16(bits));
}

// The block size is one frame in bytes: 2 channels of 16 bits give 2 * 16 / 8 = 4.
std::string pcm(uint32_t channels, uint32_t rate, uint32_t bits) {
    return format(1, channels, rate, bits, channels * bits / 8);
}

std::string riff(const std::string& chunks) {
    // The RIFF length leaves out its own 8-byte header but counts the 4 bytes of "WAVE".
    return "RIFF" + le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

WaveHeader read(const std::string& bytes) {
    return readWaveHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The 44-byte file that made the mixer's music loader free its source twice: a data chunk that
// claims 0xFFFFFFFF bytes.
std::string hugeDataChunk(uint32_t claimed) {
    // The data header is written by hand because chunk can only state a true length. No sample
    // follows, so even a claim of 1 byte is too long.
    return riff(pcm(1, 22050, 8) + "data" + le32(claimed));
}

// A null fault means the file is taken. Bytes behind the RIFF chunk and an unpadded odd chunk
// after the samples do not stop that.
TEST(WaveHeaderTest, PlainPcmFilesAreTakenWithTheirLength) {
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t channels, rate, bits, dataBytes;
        // Whole frames divided by the rate: 10000 bytes of 16-bit stereo are 2500 frames, 2.5
        // seconds at 1000 Hz. Nine bytes of 16-bit mono hold 4 frames, though dataBytes stays 9.
        double seconds;
    } cases[] = {
        {"8-bit mono", riff(pcm(1, 22050, 8) + chunk("data", std::string(44100, '\x80'))), 1, 22050, 8, 44100,
         2.0},
        {"16-bit stereo after a list chunk",
         riff(chunk("LIST", "INFO") + pcm(2, 1000, 16) + chunk("data", std::string(4 * 2500, '\0'))), 2, 1000,
         16, 10000, 2.5},
        {"an odd sample count; a half frame at the end does not count",
         riff(pcm(1, 4, 16) + chunk("data", std::string(9, '\0'))), 1, 4, 16, 9, 1.0},
        {"a RIFF chunk shorter than the file", riff(pcm(1, 10, 8) + chunk("data", "0123456789")) + "trailing",
         1, 10, 8, 10, 1.0},
        {"an odd-length chunk after the samples",
         riff(pcm(1, 10, 8) + chunk("data", "01234") + chunk("note", "x")), 1, 10, 8, 5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WaveHeader wave = read(c.bytes);
        // The message is only streamed when the check fails, so a null fault is never printed.
        EXPECT_EQ(wave.fault, nullptr) << wave.fault;
        EXPECT_EQ(wave.channels, c.channels);
        EXPECT_EQ(wave.rate, c.rate);
        EXPECT_EQ(wave.bitsPerSample, c.bits);
        EXPECT_EQ(wave.dataBytes, c.dataBytes);
        EXPECT_DOUBLE_EQ(wave.seconds, c.seconds);
    }
    // A second of 1 Hz: 10 000 samples are 10 000 seconds, far past the longest sound taken.
    EXPECT_DOUBLE_EQ(read(riff(pcm(1, 1, 8) + chunk("data", std::string(10000, '\x80')))).seconds, 10000.0);
}

TEST(WaveHeaderTest, FilesTheMixerMustNotSeeAreRefused) {
    // Pins the builders to known bytes before the cases rely on them. The explicit 44 is needed
    // because the text holds zero bytes; '$' is the RIFF length 36.
    ASSERT_EQ(hugeDataChunk(0xFFFFFFFF),
              std::string("RIFF$\0\0\0WAVEfmt "
                          "\x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x22\x56\0\0\x01\0\x08\0data\xff\xff\xff\xff",
                          44));
    const std::string samples = chunk("data", std::string(100, '\x80'));
    std::string riffTooLong = riff(pcm(1, 22050, 8) + samples);
    // Byte 4 is the lowest byte of the RIFF length, here 4 + 24 + 108 = 136, so adding one gives
    // 137 without a carry.
    riffTooLong[4] += 1;
    struct Case {
        const char* what;
        // The huge lengths also probe for overflow: 44 + 0xFFFFFFF0 wraps to 28 in 32 bits, which
        // would seem to lie inside the file.
        std::string bytes;
        // The exact text matters, since it shows that the file was refused for the intended reason
        // and not for another one.
        const char* fault;
    } cases[] = {
        {"data length 0xFFFFFFFF", hugeDataChunk(0xFFFFFFFF), "a chunk runs past the end of the file"},
        {"data length 0xFFFFFFF0", hugeDataChunk(0xFFFFFFF0), "a chunk runs past the end of the file"},
        {"data one byte longer than the file", hugeDataChunk(1), "a chunk runs past the end of the file"},
        {"a list chunk past the end before the format", riff(std::string("LIST\xff\xff\xff\x0fINFO", 12)),
         "a chunk runs past the end of the file"},
        {"a RIFF chunk one byte longer than the file", riffTooLong, "the RIFF chunk is longer than the file"},
        {"not RIFF", "RIFX" + riff(pcm(1, 22050, 8) + samples).substr(4), "not a RIFF/WAVE file"},
        {"not WAVE", riff(pcm(1, 22050, 8) + samples).replace(8, 4, "AVI "), "not a RIFF/WAVE file"},
        {"cut before WAVE", std::string("RIFF\x04\0\0\0WAV", 11), "not a RIFF/WAVE file"},
        {"no data chunk", riff(pcm(1, 22050, 8)), "it holds no samples"},
        {"data before the format", riff(samples + pcm(1, 22050, 8)), "its samples come before their format"},
        {"no whole frame", riff(pcm(2, 22050, 16) + chunk("data", "abc")), "it holds no sound"},
        {"empty data", riff(pcm(1, 22050, 8) + chunk("data", "")), "it holds no sound"},
        {"ADPCM", riff(format(2, 1, 22050, 4, 256) + samples), "its samples are not plain PCM"},
        {"a format chunk of 14 bytes", riff(chunk("fmt ", pcm(1, 22050, 8).substr(8, 14)) + samples),
         "its samples are not plain PCM"},
        {"24-bit samples", riff(pcm(1, 22050, 24) + samples),
         "its sample format is not 8- or 16-bit PCM in 1 or 2 channels"},
        {"no channels", riff(pcm(0, 22050, 8) + samples),
         "its sample format is not 8- or 16-bit PCM in 1 or 2 channels"},
        {"three channels", riff(pcm(3, 22050, 8) + samples),
         "its sample format is not 8- or 16-bit PCM in 1 or 2 channels"},
        {"a rate of 0", riff(pcm(1, 0, 8) + samples),
         "its sample format is not 8- or 16-bit PCM in 1 or 2 channels"},
        {"frames that disagree with the channels", riff(format(1, 2, 22050, 16, 2) + samples),
         "its sample format is not 8- or 16-bit PCM in 1 or 2 channels"},
        {"an odd chunk before the samples",
         riff(chunk("note", "x") + std::string(1, '\0') + pcm(1, 22050, 8) + samples),
         "a chunk before the samples has an odd length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares the text, not the pointers, and copes with null: a file wrongly taken fails
        // here instead of crashing the test.
        EXPECT_STREQ(read(c.bytes).fault, c.fault);
    }
}

} // namespace
