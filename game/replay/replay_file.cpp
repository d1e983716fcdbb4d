// Replay files: a little-endian header, the run-length coded commands, the outcome and a CRC-32 of it all.
#include "replay/replay_file.h"

#include "files/byte_fields.h"
#include "files/file_read.h"
#include "map/tilemap.h"
#include "screens/victory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

// Every version keeps the frame of the file: the magic, the version and the file's whole length first,
// the checksum last. So a truncated or damaged file is told apart from one a newer game wrote.
//
//   "ZRPY"  format version u32  file length u32
//   game version  recorded-at i64  name1  name2  level path  seven settings i32  options text  level bytes
//   seed u32  frames u32  coded commands  victory frames u32  score1 i32  score2 i32
//   CRC-32 u32 of all the bytes before it
//
// Texts and byte strings are a u32 length and the bytes. The commands are runs: one byte holding both
// players' commands (player 1 in the low four bits) and the run's length in frames as a base-128 varint.

namespace {

// These four characters have no closing zero, so sizeof magic is 4 and the array is written and
// compared as raw bytes.
constexpr char magic[4] = {'Z', 'R', 'P', 'Y'};
constexpr size_t frameBytes = 12; // magic, version, length
constexpr size_t checksumBytes = 4;

std::string codeCommands(const std::vector<PlayerCommand>& first, const std::vector<PlayerCommand>& second,
                         size_t frames) {
    std::string coded;
    size_t frame = 0;
    while (frame < frames) {
        const uint8_t both =
            static_cast<uint8_t>(commandBits(first[frame]) | commandBits(second[frame]) << 4);
        size_t end = frame + 1;
        while (end < frames && commandBits(first[end]) == (both & 15) &&
               commandBits(second[end]) == both >> 4)
            ++end;
        coded.push_back(static_cast<char>(both));
        for (size_t run = end - frame; run != 0; run >>= 7)
            coded.push_back(static_cast<char>((run & 127) | (run > 127 ? 128 : 0)));
        frame = end;
    }
    return coded;
}

// The runs of commands, each checked; they are kept in `lists` only when `keep` is set.
bool readCommands(FieldReader& in, std::vector<PlayerCommand> (&lists)[2], uint32_t frames, bool keep) {
    const char* field = "the command list";
    uint32_t size = 0;
    FieldReader list = in;
    if (!in.u32(size, field) || !in.part(size, list, field))
        return false;
    if (keep)
        for (auto& commands : lists)
            commands.reserve(frames);
    uint64_t seen = 0;
    while (!list.atEnd()) {
        uint32_t both = 0;
        list.u8(both, field);
        uint64_t run = 0;
        for (int shift = 0;; shift += 7) {
            uint32_t b = 0;
            if (list.atEnd() || !list.u8(b, field))
                return in.refuse(field, " ends inside a run");
            run |= static_cast<uint64_t>(b & 127) << shift;
            if (!(b & 128))
                break;
            if (shift == 28)
                return in.refuse(field, " holds a run too long");
        }
        if (run == 0 || run > frames - seen)
            return in.refuse(field, run == 0 ? " holds an empty run" : " runs past the frame count");
        seen += run;
        if (keep) {
            lists[0].insert(lists[0].end(), run, commandOfBits(both & 15));
            lists[1].insert(lists[1].end(), run, commandOfBits(both >> 4));
        }
    }
    return seen == frames || in.refuse(field, " ends before the frame count");
}

uint32_t readU32(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << 8 * i;
    return v;
}

ReplayRead refused(ReplayFault kind, std::string fault) {
    return {std::nullopt, std::move(fault), kind};
}

// The fields after the frame; the checksum has held, so a fault here means a file written wrongly.
ReplayRead decodeFields(const std::string& bytes, uint32_t version, ReplayPart part) {
    FieldReader in(bytes, frameBytes, bytes.size() - checksumBytes, "the file");
    Replay r;
    r.formatVersion = version;
    ReplaySettings& s = r.settings;
    uint32_t frames = 0;
    const bool read =
        in.text(r.gameVersion, 4, replayVersionLimit, "the game version", true) &&
        in.i64(r.recordedAt, "the recording time") &&
        in.text(s.name1, 4, replayNameLimit, "player 1's name", true) &&
        in.text(s.name2, 4, replayNameLimit, "player 2's name", true) &&
        in.text(s.levelPath, 4, replayPathLimit, "the level path", true) && in.i32(s.image1, "a picture") &&
        in.inRange(s.image1, 1, 3, "player 1's picture") && in.i32(s.image2, "a picture") &&
        in.inRange(s.image2, 1, 3, "player 2's picture") && in.i32(s.killLimit, "the kill limit") &&
        in.i32(s.fps, "the frame rate") && in.inRange(s.fps, 1, INT32_MAX, "the frame rate") &&
        in.i32(s.soundsOn, "the sounds switch") && in.i32(s.windowed, "the window switch") &&
        in.i32(s.language, "the language") &&
        in.text(r.optionsText, 4, replayOptionsLimit, "the options text", false) &&
        in.text(r.levelBytes, 4, mapFileBytes, "the level", false) &&
        in.inRange(static_cast<int64_t>(r.levelBytes.size()), mapFileLeastBytes, mapFileBytes, "the level") &&
        in.u32(r.seed, "the seed") && in.u32(frames, "the frame count") &&
        in.inRange(frames, 0, replayFramesLimit, "the frame count") &&
        readCommands(in, r.commands, frames, part == ReplayPart::whole) &&
        in.u32(r.victoryFrames, "the victory screen's length") &&
        in.inRange(r.victoryFrames, 0, victoryScreenFrames, "the victory screen's length") &&
        in.i32(r.score1, "the score") && in.i32(r.score2, "the score");
    if (!read)
        return refused(ReplayFault::damaged, "the file is damaged: " + in.fault);
    if (!in.atEnd())
        return refused(ReplayFault::damaged, "the file is damaged: there are bytes after the score");
    if (part == ReplayPart::outline) {
        std::string().swap(r.optionsText);
        std::string().swap(r.levelBytes);
    }
    return {std::move(r), "", ReplayFault::none, frames};
}

} // namespace

// Eight bytes a step through eight tables ("slicing by 8"), the same sum as a byte at a time: the
// launcher checks every file of a full replays/ folder whenever it lists one.
uint32_t replayChecksum(const char* data, size_t size) {
    static const std::array<std::array<uint32_t, 256>, 8> tables = [] {
        std::array<std::array<uint32_t, 256>, 8> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ c >> 1 : c >> 1;
            t[0][n] = c;
        }
        for (size_t slice = 1; slice < 8; ++slice)
            for (uint32_t n = 0; n < 256; ++n)
                t[slice][n] = t[slice - 1][n] >> 8 ^ t[0][t[slice - 1][n] & 0xFF];
        return t;
    }();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const auto word = [](const unsigned char* b) {
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
               static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    };
    uint32_t crc = 0xFFFFFFFFu;
    for (; size >= 8; bytes += 8, size -= 8) {
        const uint32_t low = crc ^ word(bytes);
        const uint32_t high = word(bytes + 4);
        crc = tables[7][low & 0xFF] ^ tables[6][low >> 8 & 0xFF] ^ tables[5][low >> 16 & 0xFF] ^
              tables[4][low >> 24] ^ tables[3][high & 0xFF] ^ tables[2][high >> 8 & 0xFF] ^
              tables[1][high >> 16 & 0xFF] ^ tables[0][high >> 24];
    }
    for (; size > 0; ++bytes, --size)
        crc = tables[0][(crc ^ *bytes) & 0xFF] ^ crc >> 8;
    return crc ^ 0xFFFFFFFFu;
}

std::string encodeReplay(const Replay& replay) {
    const ReplaySettings& s = replay.settings;
    const size_t frames = std::min(replay.commands[0].size(), replay.commands[1].size());
    FieldWriter out;
    out.bytes.append(magic, sizeof magic);
    out.u32(replay.formatVersion);
    out.u32(0); // the length, known at the end
    out.text(replay.gameVersion, 4);
    out.i64(replay.recordedAt);
    out.text(s.name1, 4);
    out.text(s.name2, 4);
    out.text(s.levelPath, 4);
    for (int32_t v : {s.image1, s.image2, s.killLimit, s.fps, s.soundsOn, s.windowed, s.language})
        out.i32(v);
    out.text(replay.optionsText, 4);
    out.text(replay.levelBytes, 4);
    out.u32(replay.seed);
    out.u32(static_cast<uint32_t>(frames));
    out.text(codeCommands(replay.commands[0], replay.commands[1], frames), 4);
    out.u32(replay.victoryFrames);
    out.i32(replay.score1);
    out.i32(replay.score2);
    out.patchU32(8, static_cast<uint32_t>(out.bytes.size() + checksumBytes));
    out.u32(replayChecksum(out.bytes.data(), out.bytes.size()));
    return std::move(out.bytes);
}

ReplayRead decodeReplay(const std::string& bytes, ReplayPart part) {
    if (bytes.empty())
        return refused(ReplayFault::empty, "the file is empty");
    const size_t magicSeen = std::min(bytes.size(), sizeof magic);
    if (std::memcmp(bytes.data(), magic, magicSeen) != 0)
        return refused(ReplayFault::foreign, "this is not a Zarbo replay");
    const std::string truncated = "the file is truncated: ";
    if (bytes.size() < frameBytes)
        return refused(ReplayFault::truncated, truncated + "its header is cut short");
    const uint32_t length = readU32(bytes, 8);
    if (length < frameBytes + checksumBytes || length > replayFileLimit)
        return refused(ReplayFault::damaged, "the file is damaged: its length field is impossible");
    if (bytes.size() < length)
        return refused(ReplayFault::truncated, truncated + std::to_string(bytes.size()) + " of its " +
                                                   std::to_string(length) + " bytes are there");
    if (bytes.size() > length)
        return refused(ReplayFault::damaged, "the file is damaged: it holds " + std::to_string(bytes.size()) +
                                                 " bytes where its header says " + std::to_string(length));
    if (replayChecksum(bytes.data(), length - checksumBytes) != readU32(bytes, length - checksumBytes))
        return refused(ReplayFault::damaged, "the file is damaged: its checksum does not match");
    const uint32_t version = readU32(bytes, 4);
    if (version > replayFormatVersion)
        return refused(ReplayFault::newer, "the file was recorded by a newer Zarbo (replay format " +
                                               std::to_string(version) + "; this game reads up to " +
                                               std::to_string(replayFormatVersion) + ")");
    if (version == 0)
        return refused(ReplayFault::damaged, "the file is damaged: its format version is 0");
    return decodeFields(bytes, version, part);
}

ReplayRead readReplayFile(const char* path, ReplayPart part) {
    WholeFile file = readWholeFile(path, replayFileLimit);
    if (!file.bytes)
        return refused(ReplayFault::unreadable, std::string("the replay cannot be read: ") + file.fault);
    return decodeReplay(*file.bytes, part);
}
