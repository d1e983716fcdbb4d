// The messages' bytes: a mark and a type, then the fields in little-endian order, strings with their
// length first; the decoder refuses at the first field that does not hold.
#include "online/messages.h"

#include "files/settings.h"

namespace {

constexpr char mark = 'Z';
enum Type : uint8_t { typeHello = 1, typeHeader, typeAccept, typeCommands, typeDigest, typeBye };

class Writer {
  public:
    void u8(uint32_t v) { bytes += static_cast<char>(v & 0xFF); }
    void u16(uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v);
        u16(v >> 16);
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void u64(uint64_t v) {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    // A string with a length of `lengthBytes` bytes before it.
    void text(const std::string& s, int lengthBytes) {
        const auto size = static_cast<uint32_t>(s.size());
        if (lengthBytes == 1)
            u8(size);
        else if (lengthBytes == 2)
            u16(size);
        else
            u32(size);
        bytes += s;
    }
    std::string bytes;
};

class Reader {
  public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool u8(uint32_t& v, const char* field) {
        if (!need(1, field))
            return false;
        v = static_cast<unsigned char>(bytes_[at_++]);
        return true;
    }
    bool u16(uint32_t& v, const char* field) {
        uint32_t low = 0, high = 0;
        if (!need(2, field) || !u8(low, field) || !u8(high, field))
            return false;
        v = low | high << 8;
        return true;
    }
    bool u32(uint32_t& v, const char* field) {
        uint32_t low = 0, high = 0;
        if (!need(4, field) || !u16(low, field) || !u16(high, field))
            return false;
        v = low | high << 16;
        return true;
    }
    bool i32(int32_t& v, const char* field) {
        uint32_t u = 0;
        if (!u32(u, field))
            return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool u64(uint64_t& v, const char* field) {
        uint32_t low = 0, high = 0;
        if (!u32(low, field) || !u32(high, field))
            return false;
        v = static_cast<uint64_t>(high) << 32 | low;
        return true;
    }
    // A string of at most `limit` bytes after its length of `lengthBytes` bytes; `plainText` refuses a
    // zero byte, which a name or a path copied into the game's fixed fields would end at.
    bool text(std::string& s, int lengthBytes, size_t limit, const char* field, bool plainText) {
        uint32_t size = 0;
        const bool sized = lengthBytes == 1   ? u8(size, field)
                           : lengthBytes == 2 ? u16(size, field)
                                              : u32(size, field);
        if (!sized)
            return false;
        if (size > limit)
            return refuse(field, " is too long");
        if (!need(size, field))
            return false;
        s.assign(bytes_, at_, size);
        at_ += size;
        return !plainText || s.find('\0') == std::string::npos || refuse(field, " holds a zero byte");
    }
    bool inRange(int64_t v, int64_t low, int64_t high, const char* field) {
        return (v >= low && v <= high) || refuse(field, " is out of range");
    }
    bool atEnd() { return at_ == bytes_.size() || refuse("the message", " has bytes after its end"); }
    bool refuse(const char* field, const char* why) {
        if (fault.empty())
            fault = std::string(field) + why;
        return false;
    }
    std::string fault;

  private:
    bool need(size_t size, const char* field) {
        return size <= bytes_.size() - at_ || refuse(field, " runs past the end of the message");
    }
    const std::string& bytes_;
    size_t at_ = 0;
};

constexpr int32_t lastFrame = static_cast<int32_t>(replayFramesLimit);

// A command in four bits: left, right, jump, fire from the lowest.
uint32_t packCommand(const PlayerCommand& c) {
    return (c.left ? 1u : 0u) | (c.right ? 2u : 0u) | (c.jump ? 4u : 0u) | (c.fire ? 8u : 0u);
}
PlayerCommand unpackCommand(uint32_t bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

void write(Writer& out, const Hello& m) {
    out.u8(typeHello);
    out.u32(m.protocol);
    out.text(m.gameVersion, 1);
    out.text(m.name, 1);
    out.i32(m.picture);
}

void write(Writer& out, const MatchHeader& m) {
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

void write(Writer& out, const Accept&) {
    out.u8(typeAccept);
}

void write(Writer& out, const Commands& m) {
    out.u8(typeCommands);
    out.i32(m.frame);
    out.u16(static_cast<uint32_t>(m.advantage));
    out.i32(m.confirmed);
    out.i32(m.firstFrame);
    out.u8(static_cast<uint32_t>(m.count));
    // Two commands a byte, the earlier frame in the low half.
    for (int i = 0; i < m.count; i += 2)
        out.u8(packCommand(m.run[i]) | (i + 1 < m.count ? packCommand(m.run[i + 1]) << 4 : 0));
}

void write(Writer& out, const FrameDigest& m) {
    out.u8(typeDigest);
    out.i32(m.frame);
    out.u64(m.digest);
}

void write(Writer& out, const Bye& m) {
    out.u8(typeBye);
    out.u8(static_cast<uint32_t>(m.reason));
    out.i32(m.frame);
    out.text(m.details, 1);
}

bool read(Reader& in, Hello& m) {
    return in.u32(m.protocol, "the protocol version") &&
           in.text(m.gameVersion, 1, replayVersionLimit, "the game version", true) &&
           in.text(m.name, 1, replayNameLimit, "the name", true) && in.i32(m.picture, "the picture") &&
           in.inRange(m.picture, 1, 3, "the picture");
}

bool read(Reader& in, MatchHeader& m) {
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

bool read(Reader&, Accept&) {
    return true;
}

bool read(Reader& in, Commands& m) {
    uint32_t advantage = 0, count = 0;
    if (!in.i32(m.frame, "the frame") || !in.inRange(m.frame, 0, lastFrame, "the frame") ||
        !in.u16(advantage, "the advantage") || !in.i32(m.confirmed, "the confirmed frame") ||
        !in.inRange(m.confirmed, -1, lastFrame, "the confirmed frame") ||
        !in.i32(m.firstFrame, "the first frame") ||
        !in.inRange(m.firstFrame, 0, lastFrame, "the first frame") || !in.u8(count, "the run's length") ||
        !in.inRange(count, 0, commandRunLimit, "the run's length") ||
        !in.inRange(int64_t{m.firstFrame} + count, 0, lastFrame, "the run's end"))
        return false;
    m.advantage = static_cast<int16_t>(advantage);
    m.count = static_cast<int32_t>(count);
    for (int i = 0; i < m.count; i += 2) {
        uint32_t both = 0;
        if (!in.u8(both, "the commands"))
            return false;
        m.run[i] = unpackCommand(both & 15);
        if (i + 1 < m.count)
            m.run[i + 1] = unpackCommand(both >> 4);
        else if (both >> 4 != 0)
            return in.refuse("the commands", " fill the unused half of their last byte");
    }
    return true;
}

bool read(Reader& in, FrameDigest& m) {
    return in.i32(m.frame, "the frame") && in.inRange(m.frame, 0, lastFrame, "the frame") &&
           in.u64(m.digest, "the digest");
}

bool read(Reader& in, Bye& m) {
    uint32_t reason = 0;
    if (!in.u8(reason, "the reason") || !in.inRange(reason, 0, byeReasonCount - 1, "the reason"))
        return false;
    m.reason = static_cast<ByeReason>(reason);
    return in.i32(m.frame, "the frame") && in.inRange(m.frame, -1, lastFrame, "the frame") &&
           in.text(m.details, 1, replayVersionLimit, "the details", true);
}

template <typename Kind> DecodedMessage decodeAs(Reader& in) {
    Kind message;
    if (!read(in, message) || !in.atEnd())
        return {std::nullopt, in.fault};
    return {Message{std::move(message)}, ""};
}

} // namespace

std::string encodeMessage(const Message& message) {
    Writer out;
    out.bytes += mark;
    std::visit([&out](const auto& m) { write(out, m); }, message);
    return std::move(out.bytes);
}

DecodedMessage decodeMessage(const std::string& bytes) {
    if (bytes.size() > datagramLimit)
        return {std::nullopt, "the message is longer than any message"};
    if (bytes.empty() || bytes[0] != mark)
        return {std::nullopt, "not a message of this game"};
    Reader in(bytes);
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
