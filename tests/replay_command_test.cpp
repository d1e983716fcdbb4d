// The real Zarbo given a replay on its command line: a damaged, cut or missing file is named with the
// reader's reason in a "Problem:" line and status 1, never a crash; a whole one gives its statistics.
#include "recorded_match.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Outcome {
    int status; // -1 when the game did not end by itself
    std::string output;
    std::string errors;
};

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs Zarbo in `folder` with one option and a file; dummy drivers, so nothing shows even if it plays.
Outcome runWith(const ScratchFolder& folder, const std::string& option, const std::string& file) {
    const std::string command = "cd '" + folder.path().string() +
                                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 '" ZARBO_EXE
                                "' " +
                                option + " '" + file + "' > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) && WEXITSTATUS(status) != 124 ? WEXITSTATUS(status) : -1,
            fileText(folder / "out.txt"), fileText(folder / "err.txt")};
}

TEST(ReplayCommandTest, ABadReplayFileIsNamedWithItsFaultAndStatusOne) {
    const std::string whole = fileText(guardFolder() / "castle.zrp");
    ASSERT_GT(whole.size(), 100u);
    std::string damaged = whole;
    damaged[damaged.size() / 2] ^= 0x20;
    ScratchFolder folder;
    folder.write("damaged.zrp", damaged);
    folder.write("cut.zrp", whole.substr(0, whole.size() - 7));
    folder.write("empty.zrp", "");
    folder.write("text.zrp", "Name1 A\r\nLevel maps/a.map\r\n");
    for (const char* option : {"--statistics", "--replay"})
        for (const char* file : {"damaged.zrp", "cut.zrp", "empty.zrp", "text.zrp", "missing.zrp"}) {
            const Outcome run = runWith(folder, option, file);
            EXPECT_EQ(run.status, 1) << option << " " << file << ": " << run.errors;
            EXPECT_EQ(run.errors.rfind(std::string("Problem: ") + file + ": ", 0), 0u)
                << option << " " << file << ": " << run.errors;
            EXPECT_GT(run.errors.size(), std::string("Problem: ").size() + std::strlen(file) + 3)
                << "the reader's reason follows";
        }
}

TEST(ReplayCommandTest, AWholeReplayGivesItsStatistics) {
    ScratchFolder folder;
    const Outcome run = runWith(folder, "--statistics", (guardFolder() / "volcano.zrp").string());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output.rfind("zarbo-statistics 1\nnames\tAda\tBob\nscore ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("\nframes 3600 60\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nlongest_kill_run "), std::string::npos) << run.output;
}

// A crafted replay from the fuzz seeds: a frame rate past 32 bits' reach in a product, two computers
// and names of terminal escapes, tabs and line ends. Its statistics come whole, the names escaped.
TEST(ReplayCommandTest, ACraftedReplaysStatisticsComeWholeWithItsNamesEscaped) {
    ScratchFolder folder;
    const Outcome run =
        runWith(folder, "--statistics",
                ZARBO_SOURCE_DIR "/tests/fuzz/seeds/replay/fastest_rate_computers_control_names.zrp");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(
        run.output.rfind("zarbo-statistics 1\nnames\t\\x1b]0;title\\x07\ta\\x09b\\x5cc\\x0ad\nscore ", 0), 0u)
        << run.output;
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
    EXPECT_NE(run.output.find("\nlongest_kill_run "), std::string::npos) << run.output;
}

// Statistics that cannot be written are a failure said on standard error, not a silent success.
TEST(ReplayCommandTest, StatisticsThatCannotBeWrittenEndWithStatusOne) {
    const struct {
        const char* what;
        const char* before; // run before the game in the same shell
        const char* output;
        bool said; // the limit holds for err.txt too, so there the message cannot be written either
    } cases[] = {
        {"a full disk", "", "/dev/full", true},
        {"a file-size limit of nothing", "ulimit -f 0; ", "out.txt", false},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const std::string command =
            "cd '" + folder.path().string() + "' && (" + c.before +
            "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 '" ZARBO_EXE "' --statistics '" +
            (guardFolder() / "volcano.zrp").string() + "' > " + c.output + ") 2> err.txt";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.what << ": status " << status;
        if (c.said) {
            EXPECT_EQ(fileText(folder / "err.txt").rfind("Zarbo: the statistics could not be written: ", 0),
                      0u)
                << c.what << ": " << fileText(folder / "err.txt");
        }
    }
}

} // namespace
