// A recorded match as stored in replays/: everything needed to play it again, and its outcome. This
// file's code uses no SDL: the launcher reads replays with it too.
#pragma once

#include "input/command.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Bumped whenever the stored layout changes; a newer file is refused with a clear message.
constexpr uint32_t replayFormatVersion = 1;

// What a replay may hold: the game's own fields (names of 29 bytes, paths of 255), and a match of at
// most eight hours at 100 frames a second. A file is read only up to replayFileLimit bytes, far above a
// recording of that length even with inputs that change every frame.
constexpr size_t replayNameLimit = 29;
constexpr size_t replayPathLimit = 255;
constexpr size_t replayVersionLimit = 64;
constexpr size_t replayOptionsLimit = 65536;
constexpr uint32_t replayFramesLimit = 100 * 60 * 60 * 8;
constexpr size_t replayFileLimit = size_t{8} << 20;

// The ten settings of the match, as the game read them from settings.ini.
struct ReplaySettings {
    std::string name1; // Windows-1250
    std::string name2;
    std::string levelPath;
    int32_t image1 = 1;
    int32_t image2 = 1;
    int32_t killLimit = 0;
    int32_t fps = 60;
    int32_t soundsOn = 0;
    int32_t windowed = 0;
    int32_t language = 0;
};

struct Replay {
    uint32_t formatVersion = replayFormatVersion;
    std::string gameVersion;
    int64_t recordedAt = 0; // seconds since 1970, when the match began
    ReplaySettings settings;
    std::string optionsText; // options.ini's choices as formatOptions writes them
    std::string levelBytes;  // the level file as it was, so the replay plays if the file changes later
    uint32_t seed = 0;
    // Per match frame, both players' commands; the match ended after the last one (kill limit or Escape).
    // Both lists hold the same number of frames.
    std::vector<PlayerCommand> commands[2];
    uint32_t victoryFrames = 0; // frames the victory screen ran before it ended
    int32_t score1 = 0;         // the final score
    int32_t score2 = 0;
};

// The file's bytes: a header, the compressed commands, and a checksum of all that precedes it.
std::string encodeReplay(const Replay& replay);

// What kind of fault keeps a replay from being read, for a reader that words it in its own language.
enum class ReplayFault {
    none,
    unreadable, // the file cannot be read at all (missing, a folder, too big, a read error)
    empty,
    foreign, // not a replay
    truncated,
    damaged,
    newer, // recorded by a newer game, in a format this one does not know
};
constexpr int replayFaultKinds = 7;

struct ReplayRead {
    std::optional<Replay> replay;
    std::string fault; // why there is none, in words for the player (damaged, truncated, newer format...)
    ReplayFault kind = ReplayFault::none;
    uint32_t frames = 0; // the match's length, also when its commands were not kept
};

// How much of a replay a read keeps. Both check every byte alike and refuse a file for the same fault;
// an outline keeps the header and the outcome but not the commands, the options text or the level, as a
// list of replays needs, in a fraction of the time and the memory.
enum class ReplayPart { whole, outline };

// Decodes untrusted bytes: every length is checked against what is left, the checksum must hold.
ReplayRead decodeReplay(const std::string& bytes, ReplayPart part = ReplayPart::whole);

// Reads and decodes a replay file, read with a bound far above any real recording.
ReplayRead readReplayFile(const char* path, ReplayPart part = ReplayPart::whole);

// The CRC-32 (the one of zip and PNG) that closes every replay file.
uint32_t replayChecksum(const char* data, size_t size);
