// Playing and replaying matches for the replay tests.
#include "recorded_match.h"

#include "app/live_match.h"
#include "entities/entity.h"
#include "files/options.h"
#include "files/settings.h"
#include "input/controls.h"
#include "map/tilemap.h"
#include "match/frame_loop.h"
#include "match/match.h"
#include "players/player.h"
#include "random/random.h"
#include "replay/playback.h"
#include "replay/replay_file.h"
#include "replay/world_digest.h"
#include "world_fixture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty string, not an error: the iterator of a failed
// stream equals the end at once.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Held keys that change now and then, as a player's would; in a chase the player runs toward the other
// one, which brings blows and stomps.
struct Steering {
    PlayerCommand held;
    bool chasing = false;
    // Left, right and neither come out equally likely: left on one draw in three, right on half of
    // the rest. The draw for right is made only when left is not held, so a change takes three or
    // four draws. Adding, dropping or reordering one shifts every later draw and gives another
    // match for the same seed.
    void change(std::mt19937& dice) {
        chasing = dice() % 2 == 0;
        held.left = dice() % 3 == 0;
        held.right = !held.left && dice() % 2 == 0;
        held.jump = dice() % 4 == 0;
    }
    // In a chase the other player's place decides left and right, and a held jump still counts.
    // Within 12 of the other's x neither direction is pressed: at x 100 against 110 the chaser
    // stands, against 113 it goes right.
    PlayerCommand now(const Player& self, const Player& other) const {
        PlayerCommand command = held;
        if (chasing) {
            command.left = other.x < self.x - 12;
            command.right = other.x > self.x + 12;
            command.jump = held.jump || other.y < self.y - 10;
        }
        return command;
    }
};

// The steering above for a set number of frames; with computers chosen, the players' own controls
// decide instead, after the same draws.
class SteeringSource : public CommandSource {
  public:
    // The steering draws from a generator of its own, so its draws leave the game's random
    // sequence untouched. The product wraps at 32 bits; seed 101 gives 710.
    SteeringSource(uint32_t seed, int frames, bool computers)
        : dice_(seed * 7 + 3), framesLeft_(frames), computers_(computers) {}
    bool hasFrames() const override { return framesLeft_ > 0; }
    // The draws come in a fixed order: for each player whether its keys change, with the change
    // itself, then the fire. Both commands are worked out from where the players stand before the
    // step, so both players must exist by then.
    void next(PlayerCommand commands[2]) override {
        for (Steering& keys : steering_)
            if (dice_() % 20 == 0)
                keys.change(dice_);
        // Of the values 0 to 3, 1 fires for the first player and 2 for the second, so by the
        // steering each fires in about a quarter of the frames and the two never fire together.
        const unsigned fire = dice_() % 4;
        commands[0] = steering_[0].now(*players[0], *players[1]);
        commands[1] = steering_[1].now(*players[1], *players[0]);
        commands[0].fire = fire == 1;
        commands[1].fire = fire == 2;
        if (computers_)
            readCommands(commands);
        --framesLeft_;
    }

  private:
    std::mt19937 dice_;
    Steering steering_[2];
    int framesLeft_;
    bool computers_;
};

// Keeps each frame's commands as a replay would, and the world digest after each step.
class MatchKeeper : public FrameWatcher {
  public:
    MatchKeeper(RecordedMatch& match, const std::function<void()>& afterFrame)
        : match_(match), afterFrame_(afterFrame) {}
    void taken(const PlayerCommand commands[2]) override {
        for (int player = 0; player < 2; ++player)
            match_.replay.commands[player].push_back(commands[player]);
    }
    // The digest is taken before the callback runs, so whatever afterFrame does to the world can
    // show up only in the digest of a later frame.
    void advanced() override {
        match_.digests.push_back(worldDigest());
        if (afterFrame_)
            afterFrame_();
    }

  private:
    RecordedMatch& match_;
    const std::function<void()>& afterFrame_;
};

// The settings, options, players and random sequence are globals, so a match overwrites what the
// one before left, and two matches cannot run side by side in one process.
RecordedMatch playMatch(const std::filesystem::path& level, uint32_t seed, int frames, bool computers,
                        const std::function<void()>& afterFrame) {
    clearWorld();
    std::snprintf(settings.name1, sizeof settings.name1, "%s", "Ada");
    std::snprintf(settings.name2, sizeof settings.name2, "%s", "Bob");
    std::snprintf(settings.levelPath, sizeof settings.levelPath, "%s", level.c_str());
    settings.image1 = 2;
    settings.image2 = 3;
    settings.killLimit = 1000;
    settings.fps = 60;
    // Back to the defaults first, or computer players chosen by an earlier match would play in
    // this one too.
    options = Options{};
    if (computers)
        for (PlayerOptions& side : options.players)
            side = {Control::computer, Skill::hard};
    // As the game's one match starts: counters at zero, the sequence seeded just before.
    frameCounter = 0;
    matchSeed = seed;
    seedRandom(seed);
    startMatch();

    RecordedMatch match;
    Replay& replay = match.replay;
    // Filled by position, so the order has to follow the fields of ReplaySettings; two swapped
    // numbers would still compile and end up in the file.
    replay.settings = {settings.name1,    settings.name2,     settings.levelPath, settings.image1,
                       settings.image2,   settings.killLimit, settings.fps,       settings.soundsOn,
                       settings.windowed, settings.language};
    replay.optionsText = formatOptions(options);
    replay.levelBytes = fileBytes(level);
    replay.seed = seed;
    SteeringSource source(seed, frames, computers);
    HeadlessClock clock;
    MatchKeeper keeper(match, afterFrame);
    playFrames(playedMatch, source, clock, keeper);
    replay.score1 = players[0]->score;
    replay.score2 = players[1]->score;
    return match;
}

} // namespace

RecordedMatch playRandomMatch(const std::filesystem::path& level, uint32_t seed, int frames,
                              const std::function<void()>& afterFrame) {
    return playMatch(level, seed, frames, false, afterFrame);
}

RecordedMatch playComputerMatch(const std::filesystem::path& level, uint32_t seed, int frames) {
    return playMatch(level, seed, frames, true, {});
}

// The digest comes from the same worldDigest() that MatchKeeper calls in live play, so entry i
// here can be compared with entry i of RecordedMatch::digests.
std::vector<uint64_t> replayDigests(const Replay& replay) {
    std::vector<uint64_t> digests;
    playReplayHeadless(replay, [&digests](int32_t) { digests.push_back(worldDigest()); });
    return digests;
}

int32_t firstDifferingFrame(const std::vector<uint64_t>& expected, const std::vector<uint64_t>& seen) {
    // With both ends given, mismatch stops at the end of the shorter trail instead of reading past
    // it. For {7, 8, 9} against {7, 8} it stops at index 2, which is returned because only one
    // side is finished; two empty trails give -1.
    const auto [a, b] = std::mismatch(expected.begin(), expected.end(), seen.begin(), seen.end());
    if (a == expected.end() && b == seen.end())
        return -1;
    return static_cast<int32_t>(a - expected.begin());
}

std::vector<std::filesystem::path> shippedLevels() {
    std::vector<std::filesystem::path> levels;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GAME_DIR) / "maps"))
        levels.push_back(entry.path());
    // directory_iterator gives the entries in no specified order, so without the sort the list
    // could differ between machines.
    std::sort(levels.begin(), levels.end());
    return levels;
}

// At the 60 frames a second set in playMatch, 3600 frames are a minute and 12000 are 200 seconds.
// The names become file names, so they have to differ. The last two rows depend on the exact draws
// of the steering: another order of draws would play different matches under the same seeds.
const GuardMatch guardMatches[8] = {
    {"arena", "arena.map", false, true, 101, 3600, "kills.stomp"},
    {"castle", "castle.map", false, true, 202, 3600, "kills.stomp"},
    {"caves", "caves.map", false, true, 303, 3600, "kills.stomp items.parachute"},
    {"factory", "factory.map", false, true, 404, 3600, "kills.gun deaths.crusher"},
    {"icepeak", "icepeak.map", false, true, 505, 3600, "kills.stomp deaths.own_bomb"},
    {"volcano", "volcano.map", false, true, 606, 3600, "kills.stomp deaths.own_bomb deaths.hazard"},
    {"falls", "harms.map", true, false, 784, 12000,
     "deaths.fall deaths.hazard deaths.crusher deaths.own_bomb deaths.own_explosive_body kills.blow "
     "kills.grenade kills.gun kills.stomp kills.explosive_body items.parachute"},
    {"blasts", "harms.map", true, false, 56, 12000,
     "deaths.fall deaths.hazard deaths.crusher deaths.own_grenade deaths.own_bomb deaths.own_explosive_body "
     "kills.bomb kills.gun kills.stomp kills.explosive_body"},
};

std::filesystem::path guardFolder() {
    return std::filesystem::path(ZARBO_SOURCE_DIR) / "tests" / "replays";
}

std::string trailText(const std::vector<uint64_t>& digests) {
    char line[32];
    std::snprintf(line, sizeof line, "%016llx\n",
                  static_cast<unsigned long long>(digests.empty() ? 0 : digests.back()));
    std::string text = line;
    for (uint64_t frame : trailFrames(digests)) {
        std::snprintf(line, sizeof line, "%08llx\n", static_cast<unsigned long long>(frame));
        text += line;
    }
    return text;
}

// Empty text leaves last at 0 and the frames empty. A line that does not start with a hexadecimal
// number, a blank one included, makes std::stoull throw. The newline that ends the text adds no
// line of its own.
Trail parseTrail(const std::string& text) {
    Trail trail;
    std::istringstream lines(text);
    std::string line;
    if (std::getline(lines, line))
        trail.last = std::stoull(line, nullptr, 16);
    while (std::getline(lines, line))
        trail.frames.push_back(std::stoull(line, nullptr, 16));
    return trail;
}

// The results stay 64 bits wide, so they compare directly with Trail::frames in
// firstDifferingFrame. Full digests have to pass through here first, or their high halves would
// make the frames differ.
std::vector<uint64_t> trailFrames(const std::vector<uint64_t>& digests) {
    std::vector<uint64_t> low;
    for (uint64_t digest : digests)
        low.push_back(digest & 0xffffffffu);
    return low;
}

namespace {

// The level the seeded steering meets every harm on: a platform with every item and both spawn points,
// eleven cells above a floor on the left (a step off it is a fatal fall) and ten above one on the
// right (survived), a gap between the two floors to fall out of the level through, spikes and lava on
// the floors and a crusher over each.
const std::vector<std::string> harmsLevel = rowsFrom(10, {
                                                             "     s 1 3 4 2 7 6 5 8 7 1 s",
                                                             "    ########################",
                                                             "        v                v",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "",
                                                             "                    M       ~",
                                                             "          ~~    ################",
                                                             "##############",
                                                         });

// The drawn level is written into scratch, which must exist already, and written again for each
// guard that uses it. The stream is a temporary, closed at the end of its statement, so the file
// is finished before its path is returned.
std::filesystem::path levelFileOf(const GuardMatch& guard, const std::filesystem::path& scratch) {
    if (!guard.drawnLevel)
        return std::filesystem::path(GAME_DIR) / "maps" / guard.level;
    const std::filesystem::path path = scratch / guard.level;
    std::ofstream(path, std::ios::binary) << textLevelFile(harmsLevel);
    return path;
}

} // namespace

void recordGuardMatches(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("zarbo-guard-levels-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    for (const GuardMatch& guard : guardMatches) {
        const std::filesystem::path level = levelFileOf(guard, scratch);
        RecordedMatch match = guard.computers ? playComputerMatch(level, guard.seed, guard.frames)
                                              : playRandomMatch(level, guard.seed, guard.frames);
        // The recording names the level as the launcher would, inside the game folder.
        match.replay.settings.levelPath = std::string("maps/") + guard.level;
        std::ofstream(folder / (std::string(guard.name) + ".zrp"), std::ios::binary)
            << encodeReplay(match.replay);
        std::ofstream(folder / (std::string(guard.name) + ".trail"), std::ios::binary)
            << trailText(match.digests);
    }
    std::filesystem::remove_all(scratch);
}

// An unreadable recording is reported and skipped: its old trail stays as it is, the other guards
// are still traced, and the result is false at the end.
bool retraceGuardMatches(const std::filesystem::path& folder) {
    bool all = true;
    for (const GuardMatch& guard : guardMatches) {
        const std::filesystem::path recording = folder / (std::string(guard.name) + ".zrp");
        const ReplayRead read = readReplayFile(recording.c_str());
        if (!read.replay) {
            std::fprintf(stderr, "%s: %s\n", recording.c_str(), read.fault.c_str());
            all = false;
            continue;
        }
        std::ofstream(folder / (std::string(guard.name) + ".trail"), std::ios::binary)
            << trailText(replayDigests(*read.replay));
    }
    return all;
}
