// Replay files: what is written reads back the same, and damaged, cut or newer files are refused by name.
#include "replay/replay_file.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A match with the awkward sizes that hide faults: a level shorter than a whole file and of odd length,
// names with Czech letters, negative numbers, runs of 1, 127, 128 and 20000 frames, every command.
Replay sampleReplay() {
    Replay r;
    r.gameVersion = "test 1.0";
    // Before 1970 and below the least 32-bit number, -2147483648, so a time stored unsigned or too
    // narrow would not read back.
    r.recordedAt = -5000000000LL;
    r.settings = {"Kolored\xECna", "Dravenka", "/home/a b/levels/arena.map", 2, 3, -7, 61, 1, 0, 2};
    r.optionsText = "control2=computer\nskill2=hard\n";
    // The term i / 256 keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is 1793 cut to 8 bits, which is 1. A level read back shifted by a whole block would then
    // differ.
    for (int i = 0; i < 3075; ++i)
        r.levelBytes.push_back(static_cast<char>(i * 7 + i / 256));
    r.seed = 0xFEDCBA98u;
    // The low four bits of both are the first player's command and the high four the second's, in
    // the order of PlayerCommand's fields. Two calls in a row need different values of both, or
    // their frames would form one run instead of two.
    const auto add = [&](unsigned both, int run) {
        for (int i = 0; i < run; ++i) {
            r.commands[0].push_back({(both & 1) != 0, (both & 2) != 0, (both & 4) != 0, (both & 8) != 0});
            r.commands[1].push_back(
                {(both & 16) != 0, (both & 32) != 0, (both & 64) != 0, (both & 128) != 0});
        }
    };
    // These are 256 runs of one frame each; the four calls below bring the total to 260 runs and
    // 256 + 127 + 128 + 20000 + 1 = 20512 frames. Tests below count on both numbers, so a change
    // here changes their figures.
    for (unsigned both = 0; both < 256; ++both)
        add(both, 1);
    add(0x21, 127);
    add(0x12, 128);
    add(0x00, 20000);
    add(0x80, 1);
    // Close to the upper bound: 2001 is refused in a test below.
    r.victoryFrames = 1999;
    r.score1 = 50;
    r.score2 = -3;
    return r;
}

void expectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.formatVersion, b.formatVersion);
    EXPECT_EQ(a.gameVersion, b.gameVersion);
    EXPECT_EQ(a.recordedAt, b.recordedAt);
    const ReplaySettings& s = a.settings;
    const ReplaySettings& t = b.settings;
    EXPECT_EQ(s.name1, t.name1);
    EXPECT_EQ(s.name2, t.name2);
    EXPECT_EQ(s.levelPath, t.levelPath);
    EXPECT_EQ(
        std::vector<int32_t>({s.image1, s.image2, s.killLimit, s.fps, s.soundsOn, s.windowed, s.language}),
        std::vector<int32_t>({t.image1, t.image2, t.killLimit, t.fps, t.soundsOn, t.windowed, t.language}));
    EXPECT_EQ(a.optionsText, b.optionsText);
    EXPECT_EQ(a.levelBytes, b.levelBytes);
    EXPECT_EQ(a.seed, b.seed);
    for (int p = 0; p < 2; ++p)
        EXPECT_TRUE(a.commands[p] == b.commands[p]) << "player " << p + 1 << "'s commands";
    EXPECT_EQ(a.victoryFrames, b.victoryFrames);
    EXPECT_EQ(a.score1, b.score1);
    EXPECT_EQ(a.score2, b.score2);
}

// Writes the lowest byte first: 20512 is 0x5020 and becomes 20 50 00 00. It overwrites four bytes
// in place, so the string must already reach offset + 4.
void putU32(std::string& bytes, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(v >> 8 * i & 0xFF);
}

// The bytes with their length field and checksum made right again after an edit, so that only the
// checks of the fields themselves can find the fault.
std::string resealed(std::string bytes) {
    // The length comes first because the checksum covers it. It counts the whole file, the four
    // checksum bytes at the end included, while the checksum covers everything before those four.
    putU32(bytes, 8, static_cast<uint32_t>(bytes.size()));
    putU32(bytes, bytes.size() - 4, replayChecksum(bytes.data(), bytes.size() - 4));
    return bytes;
}

// Where the length of the stored text `content` stands.
size_t lengthFieldOf(const std::string& bytes, const std::string& content) {
    // The length is the four bytes just before the text. The first match counts, so content must
    // not occur earlier in the file; the start of a text is enough, as with control2=.
    const size_t at = bytes.find(content);
    EXPECT_NE(at, std::string::npos);
    return at - 4;
}

// The reason a damaged file is refused; its outline is refused for the same reason.
std::string faultOf(const std::string& bytes) {
    // Although an outline leaves the commands out, their runs still have to be walked through, or
    // a bad run would pass there unnoticed. The expectations do not stop the test, so the caller
    // gets the fault to compare either way.
    const ReplayRead read = decodeReplay(bytes);
    EXPECT_FALSE(read.replay) << "a damaged file was read as a replay";
    EXPECT_FALSE(read.fault.empty());
    const ReplayRead outline = decodeReplay(bytes, ReplayPart::outline);
    EXPECT_FALSE(outline.replay) << "a damaged file was outlined";
    EXPECT_EQ(outline.fault, read.fault);
    EXPECT_EQ(static_cast<int>(outline.kind), static_cast<int>(read.kind));
    return read.fault;
}

bool startsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSameAndRunsKeepItSmall) {
    const Replay replay = sampleReplay();
    const std::string bytes = encodeReplay(replay);
    const ReplayRead read = decodeReplay(bytes);
    ASSERT_TRUE(read.replay) << read.fault;
    EXPECT_EQ(read.fault, "");
    expectSame(*read.replay, replay);

    Replay empty = sampleReplay();
    empty.commands[0].clear();
    empty.commands[1].clear();
    const std::string emptyBytes = encodeReplay(empty);
    const ReplayRead noFrames = decodeReplay(emptyBytes);
    ASSERT_TRUE(noFrames.replay) << noFrames.fault;
    expectSame(*noFrames.replay, empty);
    // 260 runs over 20512 frames: a byte each and lengths of one byte (1 and 127), two (128) and three
    // (20000).
    EXPECT_EQ(bytes.size() - emptyBytes.size(), 260u + 256 + 1 + 2 + 3 + 1);
    EXPECT_EQ(read.frames, 20512u);
    EXPECT_EQ(noFrames.frames, 0u);
}

// An outline is the replay without its commands, options and level, and counts the frames all the same.
TEST(ReplayFileTest, AnOutlineKeepsAllButTheCommandsTheOptionsAndTheLevel) {
    const Replay replay = sampleReplay();
    const ReplayRead read = decodeReplay(encodeReplay(replay), ReplayPart::outline);
    ASSERT_TRUE(read.replay) << read.fault;
    EXPECT_EQ(read.frames, 20512u);
    Replay expected = replay;
    expected.commands[0].clear();
    expected.commands[1].clear();
    expected.optionsText.clear();
    expected.levelBytes.clear();
    expectSame(*read.replay, expected);
}

TEST(ReplayFileTest, TheChecksumIsTheStandardCrc32) {
    // 0xCBF43926 is the well-known check value of CRC-32 for these nine digits.
    EXPECT_EQ(replayChecksum("123456789", 9), 0xCBF43926u);
    // Five steps of eight bytes and three alone.
    EXPECT_EQ(replayChecksum("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
    EXPECT_EQ(replayChecksum("", 0), 0u);
}

TEST(ReplayFileTest, EveryCutAndEveryFlippedByteIsRefusedWithItsReason) {
    const std::string bytes = encodeReplay(sampleReplay());
    EXPECT_EQ(faultOf(""), "the file is empty");
    // Starts at 1, as a file of no bytes has a message of its own. Cuts inside the first four
    // bytes count as truncated too, not as a foreign file. ASSERT stops at the first bad size
    // instead of repeating the failure for thousands of cuts.
    for (size_t size = 1; size < bytes.size(); ++size)
        ASSERT_TRUE(startsWith(faultOf(bytes.substr(0, size)), "the file is truncated")) << "cut at " << size;
    EXPECT_EQ(faultOf(bytes.substr(0, 100)),
              "the file is truncated: 100 of its " + std::to_string(bytes.size()) + " bytes are there");

    // The three masks flip the lowest bit, the highest bit and all bits, so none leaves a byte
    // unchanged. The byte's place decides the fault: the first four mark the file as a replay,
    // bytes 8 to 11 are the length, and the rest, the checksum's own bytes included, show up as a
    // checksum mismatch.
    for (size_t at = 0; at < bytes.size(); ++at)
        for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
            std::string damaged = bytes;
            damaged[at] = static_cast<char>(damaged[at] ^ flip);
            const std::string fault = faultOf(damaged);
            // In the length field, a value made larger reads as a truncated file and a smaller one
            // as too many bytes, unless the value is impossible in itself. The flip decides which,
            // so all three messages are accepted there.
            if (at < 4)
                ASSERT_EQ(fault, "this is not a Zarbo replay") << "byte " << at;
            else if (at >= 8 && at < 12)
                ASSERT_TRUE(startsWith(fault, "the file is truncated") ||
                            fault == "the file is damaged: its length field is impossible" ||
                            startsWith(fault, "the file is damaged: it holds " +
                                                  std::to_string(bytes.size()) +
                                                  " bytes where its header says "))
                    << "byte " << at << ": " << fault;
            else
                ASSERT_EQ(fault, "the file is damaged: its checksum does not match") << "byte " << at;
        }
    EXPECT_EQ(faultOf(bytes + "x"), "the file is damaged: it holds " + std::to_string(bytes.size() + 1) +
                                        " bytes where its header says " + std::to_string(bytes.size()));
    EXPECT_EQ(faultOf("PK\x03\x04 a zip file"), "this is not a Zarbo replay");
}

// A reader that words faults in its own language goes by their kind.
TEST(ReplayFileTest, EveryRefusalSaysWhatKindOfFaultItIs) {
    const std::string bytes = encodeReplay(sampleReplay());
    Replay newer = sampleReplay();
    // encodeReplay writes the version and the fields as they are given and seals them with a right
    // checksum, so a wrong value can go in here without editing bytes.
    newer.formatVersion = 2;
    Replay noPicture = sampleReplay();
    noPicture.settings.image1 = 0;
    std::string flipped = bytes;
    flipped[40] ^= 1;
    const struct {
        const char* what;
        std::string bytes;
        ReplayFault kind;
    } cases[] = {
        {"a whole file", bytes, ReplayFault::none},
        {"no bytes", "", ReplayFault::empty},
        {"a file of another kind", "PK\x03\x04 a zip file", ReplayFault::foreign},
        {"a header cut short", bytes.substr(0, 10), ReplayFault::truncated},
        {"a file one byte short", bytes.substr(0, bytes.size() - 1), ReplayFault::truncated},
        {"a byte more", bytes + "x", ReplayFault::damaged},
        {"a bit flipped", flipped, ReplayFault::damaged},
        {"a field out of range under a right checksum", encodeReplay(noPicture), ReplayFault::damaged},
        {"a newer format", encodeReplay(newer), ReplayFault::newer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(decodeReplay(c.bytes).kind), static_cast<int>(c.kind)) << c.what;
    const ScratchFolder folder;
    // This kind comes from reading the file, not from decoding: a folder is not a regular file, so
    // there are no bytes to decode.
    EXPECT_EQ(static_cast<int>(readReplayFile(folder.path().c_str()).kind),
              static_cast<int>(ReplayFault::unreadable));
}

TEST(ReplayFileTest, FieldsThatCannotBeTrueAreRefusedEvenWithARightChecksum) {
    const std::string bytes = encodeReplay(sampleReplay());
    // Changes the replay before it is written, so length and checksum come out right. It takes a
    // plain function pointer, to which the lambdas in the table convert because they capture
    // nothing.
    const auto edited = [](void (*edit)(Replay&)) {
        Replay r = sampleReplay();
        edit(r);
        return encodeReplay(r);
    };
    const auto withLength = [&](const std::string& content, uint32_t length) {
        std::string b = bytes;
        putU32(b, lengthFieldOf(b, content), length);
        return resealed(b);
    };
    // The frame count stands before the commands' length and the commands (260 runs: 260 bytes and
    // 263 of lengths), which the victory length, the two scores and the checksum follow.
    const size_t frameCountAt = bytes.size() - 4 - 12 - 523 - 4 - 4;
    // 0x5020 is 20512 frames and 0x020B is 523 bytes of commands, lowest byte first. If the sample
    // or the layout changes, the test stops here instead of editing the wrong bytes below. The 8
    // is needed since the literal holds zero bytes.
    ASSERT_EQ(bytes.substr(frameCountAt, 8), std::string("\x20\x50\0\0\x0B\x02\0\0", 8));
    const auto withFrames = [&](uint32_t frames) {
        std::string b = bytes;
        putU32(b, frameCountAt, frames);
        return resealed(b);
    };
    std::string longer = bytes;
    // Goes in before the checksum, so the last four bytes are still the ones resealed() fills. The
    // count of 1 is needed because a literal of one zero byte would otherwise be taken as an empty
    // string.
    longer.insert(bytes.size() - 4, "\0", 1);
    // Several rows sit one step past a bound, and the frame counts 20511 and 20513 stand on either
    // side of the true 20512. The level's claimed 4075 bytes are fewer than the 4609 refused as
    // too long, so there only the end of the file can give the fault.
    const struct {
        const char* what;
        std::string bytes;
        std::string fault;
    } cases[] = {
        {"newer format", edited([](Replay& r) { r.formatVersion = 2; }),
         "the file was recorded by a newer Zarbo (replay format 2; this game reads up to 1)"},
        {"format 0", edited([](Replay& r) { r.formatVersion = 0; }),
         "the file is damaged: its format version is 0"},
        // A claimed length is weighed against the field's limit before the bytes are looked for.
        {"a name's length of 4 GB claimed", withLength("Kolored\xECna", 0xFFFFFFF0u),
         "the file is damaged: player 1's name is too long"},
        {"level's length past the end", withLength(sampleReplay().levelBytes, 3075 + 1000),
         "the file is damaged: the level runs past the end of the file"},
        {"options' length one past the end", withLength("control2=", static_cast<uint32_t>(bytes.size())),
         "the file is damaged: the options text runs past the end of the file"},
        {"a 30-byte name", edited([](Replay& r) { r.settings.name2 = std::string(30, 'n'); }),
         "the file is damaged: player 2's name is too long"},
        {"a 256-byte path", edited([](Replay& r) { r.settings.levelPath = std::string(256, 'p'); }),
         "the file is damaged: the level path is too long"},
        {"a zero byte in a name", edited([](Replay& r) { r.settings.name1 = std::string("a\0b", 3); }),
         "the file is damaged: player 1's name holds a zero byte"},
        {"picture 4", edited([](Replay& r) { r.settings.image2 = 4; }),
         "the file is damaged: player 2's picture is out of range"},
        {"picture 0", edited([](Replay& r) { r.settings.image1 = 0; }),
         "the file is damaged: player 1's picture is out of range"},
        {"0 frames a second", edited([](Replay& r) { r.settings.fps = 0; }),
         "the file is damaged: the frame rate is out of range"},
        {"a level too short to load", edited([](Replay& r) { r.levelBytes.resize(3073); }),
         "the file is damaged: the level is out of range"},
        {"a level longer than a map file", edited([](Replay& r) { r.levelBytes.resize(4609); }),
         "the file is damaged: the level is too long"},
        {"a victory screen past its end", edited([](Replay& r) { r.victoryFrames = 2001; }),
         "the file is damaged: the victory screen's length is out of range"},
        {"more frames than counted", withFrames(20511),
         "the file is damaged: the command list runs past the frame count"},
        {"fewer frames than counted", withFrames(20513),
         "the file is damaged: the command list ends before the frame count"},
        {"a frame count past the limit", withFrames(replayFramesLimit + 1),
         "the file is damaged: the frame count is out of range"},
        {"a byte after the score", resealed(longer), "the file is damaged: there are bytes after the score"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faultOf(c.bytes), c.fault) << c.what;
}

TEST(ReplayFileTest, RunsAreCheckedOneByOne) {
    // A replay of three frames is one run: the byte 0x05 and the length 3, before the victory length,
    // the scores and the checksum.
    Replay r = sampleReplay();
    // The first and third fields set give 1 + 4 = 0x05, and the second player's empty command
    // leaves the high four bits zero.
    r.commands[0].assign(3, PlayerCommand{true, false, true, false});
    r.commands[1].assign(3, PlayerCommand{});
    const std::string bytes = encodeReplay(r);
    const size_t runAt = bytes.size() - 4 - 12 - 2;
    ASSERT_EQ(bytes.substr(runAt, 2), std::string("\x05\x03"));
    const struct {
        const char* what;
        std::string run;
        std::string fault;
    } cases[] = {
        {"an empty run", std::string("\x05\x00", 2), "the command list holds an empty run"},
        {"a run cut inside its length", "\x05\x83", "the command list ends inside a run"},
        {"a run of four", "\x05\x04", "the command list runs past the frame count"},
        {"a run of two", "\x05\x02", "the command list ends before the frame count"},
    };
    // Each replacement is two bytes long like the run it replaces, so the commands' length stays 2
    // and only the run is at fault. In 0x83 the high bit says that another length byte follows,
    // and none does; runs of 4 and 2 miss the count of 3 on either side.
    for (const auto& c : cases) {
        std::string b = bytes;
        b.replace(runAt, 2, c.run);
        EXPECT_EQ(faultOf(resealed(b)), "the file is damaged: " + c.fault) << c.what;
    }
    std::string endless = bytes;
    endless.replace(runAt, 2, "\x05\x80\x80\x80\x80\x80\x01");
    // Seven bytes now stand where two did, so the commands' length just before them has to say 7.
    // Six of them are the run's length, one more than a 32-bit number needs at seven bits a byte.
    putU32(endless, runAt - 4, 7);
    EXPECT_EQ(faultOf(resealed(endless)), "the file is damaged: the command list holds a run too long");
}

TEST(ReplayFileTest, FilesAreReadWithinTheirBound) {
    const ScratchFolder folder;
    const Replay replay = sampleReplay();
    folder.write("match.zrp", encodeReplay(replay));
    const ReplayRead read = readReplayFile((folder / "match.zrp").c_str());
    ASSERT_TRUE(read.replay) << read.fault;
    expectSame(*read.replay, replay);

    EXPECT_EQ(readReplayFile((folder / "missing.zrp").c_str()).fault,
              "the replay cannot be read: it cannot be opened");
    EXPECT_EQ(readReplayFile(folder.path().c_str()).fault,
              "the replay cannot be read: it is not a regular file");
    // Grows the good file with zero bytes to one past the limit. It still begins as a whole
    // replay, so the message shows that the size is weighed before the contents.
    std::filesystem::resize_file(folder / "match.zrp", replayFileLimit + 1);
    EXPECT_EQ(readReplayFile((folder / "match.zrp").c_str()).fault,
              "the replay cannot be read: the file is too big");
}

} // namespace
