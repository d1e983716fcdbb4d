// Keeping replays: file names that any file system takes, files that never replace one another, the
// scores the match ended with, and the size of a long match.
#include "replay/recorder.h"

#include "files/settings.h"
#include "players/player.h"
#include "replay/replay_file.h"
#include "test_support.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the scope in the given time zone.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        const char* before = std::getenv("TZ");
        had_ = before != nullptr;
        if (had_)
            before_ = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (had_)
            setenv("TZ", before_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    bool had_ = false;
    std::string before_;
};

TEST(RecorderTest, FileNamesHoldTheTimeTheLevelAndPlainNames) {
    const TimeZone prague("CET-1");
    // 2026-12-16 11:05:09 UTC, 12:05:09 in Prague.
    const std::time_t when = 1797419109;
    const struct {
        std::string levelPath, name1, name2, fileName;
    } cases[] = {
        {"/home/hra/maps/arena.map", "Koloredina", "Dravenka",
         "2026-12-16_12-05-09_arena_Koloredina_Dravenka.zrp"},
        {"maps/caves", "a-b_c", "X9", "2026-12-16_12-05-09_caves_a-b_c_X9.zrp"},
        {"C:\\hry\\m\xF9j level.v2.map", "\x8A\xED\xE8\xE1k", "\xC8\xE1\xF8\xEC",
         "2026-12-16_12-05-09_muj_level_v2_Sicak_Care.zrp"},
        {"../.hidden", "\x9E\xBE\xB3\xB9\xDF", "../x", "2026-12-16_12-05-09__hidden_zllas____x.zrp"},
        {"", "", "", "2026-12-16_12-05-09___.zrp"},
        {"a/b/", "\xD7\x80\xFF", "\t", "2026-12-16_12-05-09_______.zrp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replayFileName(when, c.levelPath, c.name1, c.name2), c.fileName) << c.levelPath;
}

TEST(RecorderTest, AReplayNeverReplacesAnotherOfTheSameName) {
    const ScratchFolder folder;
    const std::string replays = (folder / "replays").string();
    std::string fault;
    const std::string name = "2026-12-16_12-05-09_arena_a_b.zrp";
    EXPECT_EQ(writeReplayFile(replays, name, "first", fault), replays + "/" + name) << fault;
    EXPECT_EQ(writeReplayFile(replays, name, "second", fault),
              replays + "/2026-12-16_12-05-09_arena_a_b-2.zrp");
    EXPECT_EQ(writeReplayFile(replays, name, "third", fault),
              replays + "/2026-12-16_12-05-09_arena_a_b-3.zrp");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(replays))
        ++files;
    EXPECT_EQ(files, 3) << "no temporary file is left";
    EXPECT_EQ(readFile(replays + "/" + name), "first");
    EXPECT_EQ(readFile(replays + "/2026-12-16_12-05-09_arena_a_b-3.zrp"), "third");

    EXPECT_EQ(writeReplayFile((folder / "missing/replays").string(), name, "x", fault), "");
    EXPECT_EQ(fault, "No such file or directory");
}

// The scores kept are the ones the match ended with: a stomp on the victory screen after a draw leaves
// it a draw, as the headline and the statistics say. A match cut short keeps the scores of the moment.
TEST(RecorderTest, TheScoresKeptAreTheOnesTheMatchEndedWith) {
    clearWorld();
    Player& first = addPlayer(100, 100);
    Player& second = addPlayer(200, 100);
    startRecording(std::string(4608, '\0'), 1);
    first.score = 3;
    EXPECT_EQ(recording().score1, 3) << "before the end, the scores of the moment";
    recordMatchEnd();
    second.score = 1;
    first.score = 4;
    EXPECT_EQ(recording().score1, 3);
    EXPECT_EQ(recording().score2, 0);
    startRecording(std::string(4608, '\0'), 2);
    EXPECT_EQ(recording().score1, 4) << "a new recording takes the scores again";
    clearWorld();
}

// A match longer than a replay may hold keeps its first frames, as many as the reader takes.
TEST(RecorderTest, AMatchPastTheLimitKeepsAsManyFramesAsAReplayHolds) {
    clearWorld();
    addPlayer(100, 100);
    addPlayer(200, 100);
    settings = parseSettings("");
    startRecording(std::string(4608, '\0'), 1);
    const PlayerCommand commands[2] = {{true, false, false, false}, {}};
    for (uint32_t frame = 0; frame <= replayFramesLimit; ++frame)
        recordCommands(commands);
    EXPECT_EQ(recording().commands[0].size(), replayFramesLimit);
    const ReplayRead read = decodeReplay(encodeReplay(recording()));
    ASSERT_TRUE(read.replay) << read.fault;
    EXPECT_EQ(read.replay->commands[1].size(), replayFramesLimit);
    clearWorld();
}

// The longest names a match can have still give a file name the file system takes, the 99th match of
// one second too: the level's part is cut.
TEST(RecorderTest, TheLongestLevelAndNamesStillGiveAFileName) {
    const ScratchFolder folder;
    const std::string replays = (folder / "replays").string();
    const std::string name = replayFileName(1797419109, "maps/" + std::string(300, 'l') + ".map",
                                            std::string(29, 'a'), std::string(29, 'b'));
    EXPECT_NE(name.find("_" + std::string(longestLevelPart, 'l') + "_"), std::string::npos) << name;
    EXPECT_EQ(name.find(std::string(longestLevelPart + 1, 'l')), std::string::npos) << name;
    std::string fault;
    std::string path;
    for (int copy = 1; copy <= 99; ++copy)
        path = writeReplayFile(replays, name, "match", fault);
    EXPECT_EQ(path, replays + "/" + name.substr(0, name.size() - 4) + "-99.zrp") << fault;
    EXPECT_EQ(readFile(path), "match");
}

// Games that save under one name at the same moment keep every replay: each claims a name only while
// nobody has it. Thirty games start together on a signal, in rounds, since one round may miss the moment.
TEST(RecorderTest, GamesSavingAtOnceUnderOneNameKeepEveryReplay) {
    constexpr int games = 30;
    for (int round = 0; round < 10; ++round) {
        const ScratchFolder folder;
        const std::string replays = (folder / "replays").string();
        ASSERT_EQ(mkdir(replays.c_str(), 0755), 0);
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> children;
        for (int game = 0; game < games; ++game) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(start[1]);
                char go = 0;
                const bool started = read(start[0], &go, 1) == 0; // every game wakes when the pipe closes
                std::string fault;
                const std::string path =
                    writeReplayFile(replays, "same.zrp", "game " + std::to_string(game), fault);
                _exit(started && !path.empty() ? 0 : 1);
            }
            children.push_back(child);
        }
        close(start[0]);
        close(start[1]);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        std::set<std::string> contents;
        for (const auto& entry : std::filesystem::directory_iterator(replays))
            contents.insert(readFile(entry.path().string()));
        ASSERT_EQ(contents.size(), static_cast<size_t>(games))
            << "round " << round << ": a replay was replaced or a temporary file left";
    }
}

// Ten minutes at 60 frames a second as two people play: each player holds a direction for a second or
// so, jumps now and then and taps fire in bursts.
TEST(RecorderTest, ATenMinuteMatchTakesAFewKilobytes) {
    std::mt19937 chance(20);
    Replay r;
    r.levelBytes.assign(4608, '\x01');
    for (auto& commands : r.commands) {
        PlayerCommand held;
        while (commands.size() < 36000) {
            const int roll = static_cast<int>(chance() % 10);
            held.left = roll < 4;
            held.right = roll >= 4 && roll < 8;
            held.jump = chance() % 4 == 0;
            const int frames = 20 + static_cast<int>(chance() % 100);
            const bool shooting = chance() % 3 == 0;
            for (int f = 0; f < frames; ++f) {
                held.fire = shooting && f % 12 < 3;
                commands.push_back(held);
                if (f == 8)
                    held.jump = false;
            }
        }
        commands.resize(36000);
    }
    const std::string bytes = encodeReplay(r);
    std::printf("A ten-minute match of scripted play: %zu bytes, %zu of them the level\n", bytes.size(),
                r.levelBytes.size());
    EXPECT_LT(bytes.size(), 40000u);
}

} // namespace
