// The messages' bytes: a mark and a type, then the fields in little-endian order, strings with their
// length first; the decoder refuses at the first field that does not hold.
#include "online/messages.h"

#include "files/byte_fields.h"
#include "files/settings.h"

namespace {

constexpr char mark = 'Z';
enum Type : uint8_t { typeHello = 1, typeHeader, typeAccept, typeCommands, typeDigest, typeBye };

constexpr int32_t lastFrame = static_cast<int32_t>(replayFramesLimit);

void write(FieldWriter& out, const Hello& m) {
    out.u8(typeHello);
    out.u32(m.protocol);
    out.text(m.gameVersion, 1);
    out.text(m.name, 1);
    out.i32(m.picture);
}

void write(FieldWriter& out, const MatchHeader& m) {
    const ReplaySettings& s = m.settings;
    out.u8(typeHeader);
    out.text(s.name1, 1);
    out.text(s.name2, 1);
    out.text(s.levelPath, 1);
    for (int32_t v : {s.image1, s.image2, s.killLimit, s.fps, s.soundsOn, s.windowed, s.language})
        out.i32(v);
    out.text(m.optionsText, 4);
    out.text(m.levelBytes, 2);
    out.u32(m.seed);
}

void write(FieldWriter& out, const Accept&) {
    out.u8(typeAccept);
}

// A number in as few bytes as it needs: seven bits a byte, the lowest first, the top bit set on every
// byte but the last. A signed one is folded first (0, -1, 1, -2, ... as 0, 1, 2, 3, ...), so that a
// small difference either way takes one byte.
void varint(FieldWriter& out, uint32_t v) {
    for (; v >= 0x80; v >>= 7)
        out.u8((v & 0x7F) | 0x80);
    out.u8(v);
}

uint32_t folded(int32_t v) {
    return v < 0 ? 2 * static_cast<uint32_t>(-(v + 1)) + 1 : 2 * static_cast<uint32_t>(v);
}

int32_t unfolded(uint32_t v) {
    return v % 2 == 0 ? static_cast<int32_t>(v / 2) : -static_cast<int32_t>(v / 2) - 1;
}

// The longest stretch of one command a byte of the run holds.
constexpr int longestStretch = 16;

void write(FieldWriter& out, const Commands& m) {
    out.u8(typeCommands);
    // The frame whole; the others as their distance from it, which is small.
    varint(out, static_cast<uint32_t>(m.frame));
    varint(out, folded(m.advantage));
    varint(out, folded(m.frame - m.confirmed));
    varint(out, folded(m.frame - m.firstFrame));
    out.u8(static_cast<uint32_t>(m.count));
    // The run as stretches of one command: a byte each, the command in the low half and the stretch's
    // frames less one in the high half; a stretch longer than 16 frames goes on in the next byte.
    for (int i = 0; i < m.count;) {
        const uint32_t bits = commandBits(m.run[i]);
        int length = 1;
        while (i + length < m.count && length < longestStretch && commandBits(m.run[i + length]) == bits)
            ++length;
        out.u8(bits | static_cast<uint32_t>(length - 1) << 4);
        i += length;
    }
}

void write(FieldWriter& out, const FrameDigest& m) {
    out.u8(typeDigest);
    out.i32(m.frame);
    out.u64(m.digest);
}

void write(FieldWriter& out, const Bye& m) {
    out.u8(typeBye);
    out.u8(static_cast<uint32_t>(m.reason));
    out.i32(m.frame);
    out.text(m.details, 1);
}

bool read(FieldReader& in, Hello& m) {
    return in.u32(m.protocol, "the protocol version") &&
           in.text(m.gameVersion, 1, replayVersionLimit, "the game version", true) &&
           in.text(m.name, 1, replayNameLimit, "the name", true) && in.i32(m.picture, "the picture") &&
           in.inRange(m.picture, 1, 3, "the picture");
}

bool read(FieldReader& in, MatchHeader& m) {
    ReplaySettings& s = m.settings;
    return in.text(s.name1, 1, replayNameLimit, "player 1's name", true) &&
           in.text(s.name2, 1, replayNameLimit, "player 2's name", true) &&
           in.text(s.levelPath, 1, replayPathLimit, "the level path", true) &&
           in.i32(s.image1, "player 1's picture") && in.inRange(s.image1, 1, 3, "player 1's picture") &&
           in.i32(s.image2, "player 2's picture") && in.inRange(s.image2, 1, 3, "player 2's picture") &&
           in.i32(s.killLimit, "the kill limit") && in.i32(s.fps, "the frame rate") &&
           in.inRange(s.fps, 1, fastestFps, "the frame rate") && in.i32(s.soundsOn, "the sounds switch") &&
           in.i32(s.windowed, "the window switch") && in.i32(s.language, "the language") &&
           in.text(m.optionsText, 4, replayOptionsLimit, "the options text", false) &&
           in.text(m.levelBytes, 2, mapFileBytes, "the level", false) &&
           in.inRange(static_cast<int64_t>(m.levelBytes.size()), mapFileLeastBytes, mapFileBytes,
                      "the level's length") &&
           in.u32(m.seed, "the seed");
}

bool read(FieldReader&, Accept&) {
    return true;
}

// A number written by varint: at most five bytes, none of them wasted (as the writer writes it).
bool varint(FieldReader& in, uint32_t& v, const char* field) {
    v = 0;
    for (int shift = 0;; shift += 7) {
        uint32_t byte = 0;
        if (!in.u8(byte, field))
            return false;
        if (shift == 28 && byte > 0x0F)
            return in.refuse(field, " is out of range");
        v |= (byte & 0x7F) << shift;
        if (byte < 0x80)
            return (byte != 0 || shift == 0) || in.refuse(field, " has a byte more than it needs");
    }
}

bool foldedVarint(FieldReader& in, int64_t& v, const char* field) {
    uint32_t raw = 0;
    if (!varint(in, raw, field))
        return false;
    v = unfolded(raw);
    return true;
}

bool read(FieldReader& in, Commands& m) {
    uint32_t frame = 0, count = 0;
    int64_t advantage = 0, toConfirmed = 0, toFirst = 0;
    if (!varint(in, frame, "the frame") || !in.inRange(frame, 0, lastFrame, "the frame") ||
        !foldedVarint(in, advantage, "the advantage") ||
        !in.inRange(advantage, -30000, 30000, "the advantage") ||
        !foldedVarint(in, toConfirmed, "the confirmed frame") ||
        !in.inRange(int64_t{frame} - toConfirmed, -1, lastFrame, "the confirmed frame") ||
        !foldedVarint(in, toFirst, "the first frame") ||
        !in.inRange(int64_t{frame} - toFirst, 0, lastFrame, "the first frame") ||
        !in.u8(count, "the run's length") || !in.inRange(count, 0, commandRunLimit, "the run's length") ||
        !in.inRange(int64_t{frame} - toFirst + count, 0, lastFrame, "the run's end"))
        return false;
    m.frame = static_cast<int32_t>(frame);
    m.advantage = static_cast<int32_t>(advantage);
    m.confirmed = static_cast<int32_t>(frame - toConfirmed);
    m.firstFrame = static_cast<int32_t>(frame - toFirst);
    m.count = 0;
    uint32_t lastBits = 16, lastLength = 0;
    while (m.count < static_cast<int32_t>(count)) {
        uint32_t stretch = 0;
        if (!in.u8(stretch, "the commands"))
            return false;
        const uint32_t bits = stretch & 15, length = (stretch >> 4) + 1;
        // As the writer writes them: a stretch goes on in the next byte only when this one is full.
        if (bits == lastBits && lastLength < longestStretch)
            return in.refuse("the commands", " split a stretch of one command");
        if (m.count + length > count)
            return in.refuse("the commands", " hold more frames than the run's length");
        for (uint32_t i = 0; i < length; ++i)
            m.run[static_cast<size_t>(m.count++)] = commandOfBits(bits);
        lastBits = bits;
        lastLength = length;
    }
    return true;
}

bool read(FieldReader& in, FrameDigest& m) {
    return in.i32(m.frame, "the frame") && in.inRange(m.frame, 0, lastFrame, "the frame") &&
           in.u64(m.digest, "the digest");
}

bool read(FieldReader& in, Bye& m) {
    uint32_t reason = 0;
    if (!in.u8(reason, "the reason") || !in.inRange(reason, 0, byeReasonCount - 1, "the reason"))
        return false;
    m.reason = static_cast<ByeReason>(reason);
    return in.i32(m.frame, "the frame") && in.inRange(m.frame, -1, lastFrame, "the frame") &&
           in.text(m.details, 1, replayVersionLimit, "the details", true);
}

template <typename Kind> DecodedMessage decodeAs(FieldReader& in) {
    Kind message;
    if (!read(in, message) || (!in.atEnd() && !in.refuse("the message", " has bytes after its end")))
        return {std::nullopt, in.fault};
    return {Message{std::move(message)}, ""};
}

} // namespace

std::string encodeMessage(const Message& message) {
    FieldWriter out;
    out.bytes += mark;
    std::visit([&out](const auto& m) { write(out, m); }, message);
    return std::move(out.bytes);
}

DecodedMessage decodeMessage(const std::string& bytes) {
    if (bytes.size() > datagramLimit)
        return {std::nullopt, "the message is longer than any message"};
    if (bytes.empty() || bytes[0] != mark)
        return {std::nullopt, "not a message of this game"};
    FieldReader in(bytes, 0, bytes.size(), "the message");
    uint32_t type = 0, markByte = 0;
    in.u8(markByte, "the mark");
    if (!in.u8(type, "the type"))
        return {std::nullopt, in.fault};
    switch (type) {
    case typeHello:
        return decodeAs<Hello>(in);
    case typeHeader:
        return decodeAs<MatchHeader>(in);
    case typeAccept:
        return decodeAs<Accept>(in);
    case typeCommands:
        return decodeAs<Commands>(in);
    case typeDigest:
        return decodeAs<FrameDigest>(in);
    case typeBye:
        return decodeAs<Bye>(in);
    default:
        return {std::nullopt, "a message of no known type"};
    }
}
