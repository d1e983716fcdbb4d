// The messages two machines of an online match exchange, their bytes, and the one bounded decoder
// every datagram that arrives goes through.
#pragma once

#include "input/command.h"
#include "map/tilemap.h"
#include "replay/replay_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// Bumped whenever a message's layout or meaning changes; machines of two versions do not play.
constexpr uint32_t onlineProtocolVersion = 2;

// The most frames one commands message carries, and the longest datagram the decoder reads at all: the
// match header with the longest options text, names and path.
constexpr int commandRunLimit = 64;
constexpr size_t datagramLimit = replayOptionsLimit + mapFileBytes + 1024;

// The joiner's first message: who it is and what it runs.
struct Hello {
    uint32_t protocol = onlineProtocolVersion;
    std::string gameVersion;
    std::string name; // Windows-1250, as settings.ini holds it
    int32_t picture = 1;
};

// The host's answer to a hello it takes: the match as a replay's header holds it (the host is player 1
// and the joiner player 2 in the settings' names and pictures).
struct MatchHeader {
    ReplaySettings settings;
    std::string optionsText;
    std::string levelBytes;
    uint32_t seed = 0;
};

// The joiner has the header and starts the match.
struct Accept {};

// One player's commands for a run of frames, sent with every frame the other side has not yet
// confirmed, so that a lost datagram costs nothing as long as a later one arrives.
struct Commands {
    int32_t frame = 0;      // the frame the sender is about to play
    int32_t advantage = 0;  // how many frames the sender runs ahead of the newest frame it heard of ours
                            // (-30000 to 30000)
    int32_t confirmed = -1; // every frame of the receiver's commands up to this one is with the sender
    int32_t firstFrame = 0; // the frame of run[0]
    int32_t count = 0;      // 0 to commandRunLimit
    std::array<PlayerCommand, commandRunLimit> run{};
};

// The world digest after a frame that both sides' commands confirm.
struct FrameDigest {
    int32_t frame = 0;
    uint64_t digest = 0;
};

// Why a side stops talking.
enum class ByeReason : uint8_t {
    escape,    // its player pressed Escape; `frame` is the last frame it offers to end after
    answer,    // the answer to an escape: the last frame it offers in return
    over,      // a score reached the kill limit after `frame`
    desync,    // the digests after `frame` differ
    version,   // refused: another protocol or game version (`details`: the sender's game version)
    busy,      // refused: the host has its other player already
    level,     // refused: the match header could not be used
    cancelled, // the waiting or the match start was cancelled
};
constexpr int byeReasonCount = 8;

struct Bye {
    ByeReason reason = ByeReason::escape;
    int32_t frame = -1;
    std::string details; // at most replayVersionLimit bytes
};

using Message = std::variant<Hello, MatchHeader, Accept, Commands, FrameDigest, Bye>;

// A message's bytes, as the decoder reads them back; its fields must lie within the limits the decoder
// holds them to.
std::string encodeMessage(const Message& message);

struct DecodedMessage {
    std::optional<Message> message;
    std::string fault; // why there is none, in words
};

// Reads untrusted bytes as one message: every length is checked against what is left and against its
// fixed limit before anything is kept, every value against its range, and nothing may follow the
// message; anything else is refused with the reason.
DecodedMessage decodeMessage(const std::string& bytes);
