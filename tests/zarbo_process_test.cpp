// The real Zarbo program as a process: its messages and exit status when it cannot start.
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int status;
    std::string errors;
};

// Runs Zarbo in `folder` with `videoDriver` and returns its exit status and standard error.
Outcome runZarbo(const ScratchFolder& folder, const char* videoDriver) {
    const std::string errorFile = (folder / "stderr.log").string();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.path().c_str()) != 0 || !freopen(errorFile.c_str(), "w", stderr))
            _exit(99);
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(ZARBO_EXE, "Zarbo", static_cast<char*>(nullptr));
        _exit(98);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream log(errorFile, std::ios::binary);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>())};
}

TEST(ZarboProcessTest, WithoutSettingsItSaysSoAndExitsZero) {
    ScratchFolder folder;
    const Outcome outcome = runZarbo(folder, "dummy");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errors, "\nsettings.ini wasn't found");
}

TEST(ZarboProcessTest, WhenVideoCannotStartItReportsSdlsErrorAndExitsOne) {
    ScratchFolder folder;
    folder.write("settings.ini", "Name1 A\r\nLevel maps/a.map\r\nWindowed 1\r\n");
    const Outcome outcome = runZarbo(folder, "no-such-driver");
    EXPECT_EQ(outcome.status, 1);
    ASSERT_GT(outcome.errors.size(), std::string("Problem: \n").size()) << outcome.errors;
    EXPECT_EQ(outcome.errors.rfind("Problem: ", 0), 0u) << outcome.errors;
    EXPECT_EQ(outcome.errors.back(), '\n');
}

} // namespace
