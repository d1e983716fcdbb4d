// The online messages read back as they were written, and the decoder refuses every malformed one with
// its reason: each cut short, each field out of its range, each length past its limit.
#include "files/settings.h"
#include "map/tilemap.h"
#include "online/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Bytes written by hand, to make the faults the encoder never makes.
struct Bytes {
    std::string s;
    Bytes& u8(uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        return *this;
    }
    Bytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    // Seven bits a byte, the lowest first, the top bit set on all but the last.
    Bytes& varint(uint32_t v) {
        for (; v >= 0x80; v >>= 7)
            u8((v & 0x7F) | 0x80);
        return u8(v);
    }
    // A signed number folded first: 0, -1, 1, -2 as 0, 1, 2, 3.
    Bytes& folded(int64_t v) { return varint(static_cast<uint32_t>(v < 0 ? -2 * v - 1 : 2 * v)); }
    Bytes& text8(const std::string& t) {
        u8(static_cast<uint32_t>(t.size()));
        s += t;
        return *this;
    }
    Bytes& raw(const std::string& t) {
        s += t;
        return *this;
    }
};

Bytes hello(uint32_t picture, const std::string& name = "Ada") {
    return Bytes{}.raw("Z").u8(1).u32(onlineProtocolVersion).text8("1.0").text8(name).u32(picture);
}

// The fields after the frame are its distance from them; the run is stretches of one command, a byte
// each: the command in the low half, the stretch's frames less one in the high half.
Bytes commands(int64_t frame, int64_t confirmed, int64_t first, uint32_t count, const std::string& stretches,
               int64_t advantage = 2) {
    return Bytes{}
        .raw("Z")
        .u8(4)
        .varint(static_cast<uint32_t>(frame))
        .folded(advantage)
        .folded(frame - confirmed)
        .folded(frame - first)
        .u8(count)
        .raw(stretches);
}

Bytes header(int32_t fps, size_t levelSize, uint32_t optionsSize = 0, const std::string& options = "") {
    Bytes b;
    b.raw("Z").u8(2).text8("Ada").text8("Bob").text8("maps/arena.map");
    for (int32_t v : {1, 2, 10, fps, 1, 0, 0})
        b.u32(static_cast<uint32_t>(v));
    b.u32(optionsSize).raw(options);
    return b.u16(static_cast<uint32_t>(levelSize)).raw(std::string(levelSize, '\1')).u32(7);
}

Bytes bye(uint32_t reason, int32_t frame) {
    return Bytes{}.raw("Z").u8(6).u8(reason).u32(static_cast<uint32_t>(frame)).text8("");
}

Commands commandRun(int32_t first, int count) {
    Commands m;
    m.frame = first + count + 3;
    m.advantage = -5;
    m.confirmed = first - 1;
    m.firstFrame = first;
    m.count = count;
    for (int i = 0; i < count; ++i)
        m.run[i] = {i % 2 == 0, i % 3 == 0, i % 5 == 0, i % 7 == 0};
    return m;
}

// A run held for long stretches, as a player holds its keys: 40 frames of one command (more than a
// byte's stretch of 16), 1 of another, 16 of a third, 7 of the first.
Commands heldRun(int32_t first) {
    Commands m = commandRun(first, commandRunLimit);
    for (int i = 0; i < commandRunLimit; ++i)
        m.run[i] = i < 40   ? PlayerCommand{false, true, false, true}
                   : i < 41 ? PlayerCommand{}
                   : i < 57 ? PlayerCommand{true, false, true, false}
                            : PlayerCommand{false, true, false, true};
    return m;
}

std::vector<Message> everyKind() {
    MatchHeader m;
    m.settings = {"Ada", "Bob", "maps/arena.map", 1, 3, 10, fastestFps, 1, 0, 1};
    m.optionsText = "control1 = computer\n";
    m.levelBytes = std::string(mapFileBytes, '\7');
    m.seed = 0xDEADBEEF;
    return {Hello{onlineProtocolVersion, "1.0", "Zdeněk", 3},
            m,
            Accept{},
            commandRun(0, 0),
            commandRun(5, 1),
            commandRun(100, 7),
            commandRun(1000, commandRunLimit),
            heldRun(2000000),
            FrameDigest{59, 0x0123456789ABCDEFu},
            Bye{ByeReason::desync, 600, "2.0"}};
}

TEST(OnlineMessages, EveryKindReadsBackAsWritten) {
    for (const Message& message : everyKind()) {
        const std::string bytes = encodeMessage(message);
        const DecodedMessage decoded = decodeMessage(bytes);
        ASSERT_TRUE(decoded.message) << decoded.fault;
        EXPECT_EQ(decoded.message->index(), message.index());
        EXPECT_EQ(encodeMessage(*decoded.message), bytes);
    }
    for (const Commands& run : {commandRun(1000, 7), heldRun(1000)}) {
        SCOPED_TRACE(run.count);
        const auto read = std::get<Commands>(*decodeMessage(encodeMessage(run)).message);
        EXPECT_EQ(read.frame, run.frame);
        EXPECT_EQ(read.advantage, -5);
        EXPECT_EQ(read.confirmed, 999);
        EXPECT_EQ(read.firstFrame, 1000);
        ASSERT_EQ(read.count, run.count);
        for (int i = 0; i < run.count; ++i)
            EXPECT_TRUE(read.run[i] == run.run[i]) << i;
    }
    // Mark, type, frame 1067 (two bytes), advantage, the distances 68 and 67 (two bytes each) and the
    // run's length; then six bytes of stretches: 16, 16 and 8 frames; 1; 16; 7.
    EXPECT_EQ(encodeMessage(heldRun(1000)).size(), 10u + 6u);
}

TEST(OnlineMessages, EveryMessageCutShortIsRefused) {
    for (const Message& message : everyKind()) {
        const std::string bytes = encodeMessage(message);
        for (size_t size = 0; size < bytes.size(); ++size) {
            const DecodedMessage cut = decodeMessage(bytes.substr(0, size));
            EXPECT_FALSE(cut.message) << "kind " << message.index() << " cut to " << size;
            EXPECT_FALSE(cut.fault.empty());
        }
    }
}

// A commands message stays small: its frames after the first are a byte each at most, and a byte
// holds up to 16 frames of one command; a match's frames, to its longest, take three bytes.
TEST(OnlineMessages, ACommandsMessageTakesAByteAStretchOfOneCommand) {
    Commands held = commandRun(100000, 20);
    for (int i = 0; i < 20; ++i)
        held.run[i] = {i >= 5, false, false, i >= 5 && i < 9};
    const struct {
        Commands message;
        size_t bytes;
    } cases[] = {
        // mark, type, frame (3), advantage, confirmed, first frame, count, and the stretches
        {commandRun(100000, 0), 9},
        {commandRun(100000, 8), 9 + 8}, // a command a frame
        {held, 9 + 3},                  // stretches of 5, 4 and 11 frames
        {commandRun(10, 1), 8},         // a frame of one byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(encodeMessage(c.message).size(), c.bytes) << c.message.count;
    Commands still = commandRun(0, commandRunLimit);
    std::fill(still.run.begin(), still.run.end(), PlayerCommand{true, false, false, false});
    // Frame 67, after the first frame 0 and the confirmed -1: distances of two bytes each.
    EXPECT_EQ(encodeMessage(still).size(), 9 + commandRunLimit / 16);
}

TEST(OnlineMessages, MalformedMessagesAreRefusedWithTheirReason) {
    const int32_t lastFrame = static_cast<int32_t>(replayFramesLimit);
    const struct {
        const char* what;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"nothing", "", "not a message of this game"},
        {"another mark", "Y\4", "not a message of this game"},
        {"no type", "Z", "the type runs past the end"},
        {"type 0", "Z\0"s, "no known type"},
        {"type 7", "Z\7", "no known type"},
        {"a byte after the end", commands(3, 1, 2, 1, "\5").raw("x").s, "bytes after its end"},
        {"a frame past the longest match", commands(lastFrame + 1, 1, 2, 0, "").s,
         "the frame is out of range"},
        {"a frame past 32 bits", Bytes{}.raw("Z\4\xFF\xFF\xFF\xFF\x1F").s, "the frame is out of range"},
        {"a frame with a byte it does not need", Bytes{}.raw("Z\4\x83\x00"s).s,
         "the frame has a byte more than it needs"},
        {"a frame cut in the middle", Bytes{}.raw("Z\4\x83").s, "the frame runs past the end"},
        {"an advantage past 30000", commands(3, 1, 2, 0, "", 30001).s, "the advantage is out of range"},
        {"a confirmed frame below -1", commands(3, -2, 2, 0, "").s, "the confirmed frame is out of range"},
        {"a confirmed frame past the longest match", commands(3, lastFrame + 1, 2, 0, "").s,
         "the confirmed frame is out of range"},
        {"a first frame below 0", commands(3, 1, -1, 0, "").s, "the first frame is out of range"},
        {"a run longer than the limit", commands(3, 1, 2, commandRunLimit + 1, std::string(5, '\xF0')).s,
         "the run's length is out of range"},
        {"a run past the longest match", commands(lastFrame, 1, lastFrame - 1, 2, "\x11").s, "the run's end"},
        {"a run that claims more than it holds", commands(3, 1, 2, 5, "\x11\x12").s,
         "the commands runs past the end"},
        {"stretches of more frames than the run", commands(3, 1, 2, 3, "\x11\x12").s,
         "the commands hold more frames than the run's length"},
        {"a stretch of one command split", commands(3, 1, 2, 4, "\x11\x11").s, "split a stretch"},
        {"a name of 30 bytes", hello(1, std::string(30, 'a')).s, "the name is too long"},
        {"a name with a zero byte", hello(1, "A\0a"s).s, "the name holds a zero byte"},
        {"picture 0", hello(0).s, "the picture is out of range"},
        {"picture 4", hello(4).s, "the picture is out of range"},
        {"a frame rate of 0", header(0, mapFileBytes).s, "the frame rate is out of range"},
        {"a frame rate past the fastest", header(fastestFps + 1, mapFileBytes).s,
         "the frame rate is out of range"},
        {"a level too short to load", header(60, mapFileLeastBytes - 1).s,
         "the level's length is out of range"},
        {"a level longer than a level file", header(60, mapFileBytes + 1).s, "the level is too long"},
        {"an options text of 4 GB claimed", header(60, mapFileBytes, 0xFFFFFFFFu).s,
         "the options text is too long"},
        {"an options text longer than what is left", header(60, 0, 1000, "abc").s.substr(0, 80),
         "the options text runs past the end"},
        {"bye reason 8", bye(byeReasonCount, 3).s, "the reason is out of range"},
        {"a bye frame below -1", bye(0, -2).s, "the frame is out of range"},
        {"a datagram longer than any message", std::string(datagramLimit + 1, 'Z'),
         "longer than any message"},
    };
    for (const auto& c : cases) {
        const DecodedMessage decoded = decodeMessage(c.bytes);
        EXPECT_FALSE(decoded.message) << c.what;
        EXPECT_NE(decoded.fault.find(c.fault), std::string::npos) << c.what << ": " << decoded.fault;
    }
    // The same fields at the edges of their ranges are taken.
    for (const std::string& bytes :
         {commands(lastFrame, -1, lastFrame - 2, 2, "\x11").s, commands(0, -1, 0, 0, "", -30000).s,
          commands(3, 1, 2, 32, "\xF1\xF2").s, commands(3, 1, 2, 18, "\xF1\x01\x02").s, hello(3).s,
          hello(1, std::string(29, 'a')).s, header(fastestFps, mapFileLeastBytes).s,
          bye(byeReasonCount - 1, -1).s})
        EXPECT_TRUE(decodeMessage(bytes).message) << decodeMessage(bytes).fault;
}

} // namespace
