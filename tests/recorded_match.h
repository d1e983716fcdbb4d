// Matches played for the replay tests: the game's own start, commands from a seeded generator, and the
// world digest after every frame, kept as a replay would keep them.
#pragma once

#include "replay/replay_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct RecordedMatch {
    Replay replay;
    std::vector<uint64_t> digests; // after each frame of the match
};

// Plays `frames` frames of a match on the level file at `level`, started the way the game starts one
// (the settings' level path, the random sequence seeded with `seed`). Each player holds its keys for
// stretches or chases the other, jumps now and then and fires often; at most one of them fires in a frame, as
// with the keyboard's one event record. `afterFrame`, when given, is called after each frame's step.
RecordedMatch playRandomMatch(const std::filesystem::path& level, uint32_t seed, int frames,
                              const std::function<void()>& afterFrame = {});

// The same between two hard computer players, whose commands are recorded as a person's would be.
RecordedMatch playComputerMatch(const std::filesystem::path& level, uint32_t seed, int frames);

// The world digest after each frame of a headless replay.
std::vector<uint64_t> replayDigests(const Replay& replay);

// The first frame at which two digest trails differ, or -1 when they are the same; a shorter trail
// differs at its end.
int32_t firstDifferingFrame(const std::vector<uint64_t>& expected, const std::vector<uint64_t>& seen);

// The shipped levels in the game folder, by name.
std::vector<std::filesystem::path> shippedLevels();

// The recorded matches kept under tests/replays that guard the rules of play: one per shipped level
// between two hard computer players, and two on a level drawn for the harms those never meet (falls of
// every kind, spikes, lava, crushers, every weapon's kill), played by the seeded steering of
// playRandomMatch. tests/replays/README.md says which harms each holds.
struct GuardMatch {
    const char* name;  // the files NAME.zrp and NAME.trail
    const char* level; // file name in the game folder's maps/, or of the drawn level
    bool drawnLevel;   // the level drawn in recorded_match.cpp rather than a shipped one
    bool computers;    // two hard computers, else the seeded steering
    uint32_t seed;
    int frames;
    const char* holds; // statistics keys, space-separated, that count something in the match
};
extern const GuardMatch guardMatches[8];

// Where the guard recordings live in the source tree.
std::filesystem::path guardFolder();

// A digest trail as text: the whole last digest on the first line, then each frame's digest cut to its
// low 32 bits, one a line in hexadecimal.
std::string trailText(const std::vector<uint64_t>& digests);

// The trail back from its text: the last digest, and each frame's low 32 bits.
struct Trail {
    uint64_t last = 0;
    std::vector<uint64_t> frames;
};
Trail parseTrail(const std::string& text);

// The low 32 bits of each digest, as a trail keeps them.
std::vector<uint64_t> trailFrames(const std::vector<uint64_t>& digests);

// Records every guard match into `folder` as NAME.zrp and NAME.trail.
void recordGuardMatches(const std::filesystem::path& folder);

// Writes each guard's trail in `folder` afresh from its recording there, replayed: for a change to the
// digest alone, which leaves every recorded command as it was. False when a recording cannot be read.
bool retraceGuardMatches(const std::filesystem::path& folder);
