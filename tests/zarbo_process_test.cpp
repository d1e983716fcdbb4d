// The real Zarbo program as a process: its messages and exit status when it cannot start.
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Outcome {
    int status;
    std::string errors;
};

// Runs Zarbo in `folder` with the given SDL video driver (none: SDL chooses) and DISPLAY (none: unset),
// and returns its exit status and standard error.
Outcome runZarbo(const ScratchFolder& folder, const char* videoDriver, const char* display = nullptr) {
    const std::string errorFile = (folder / "stderr.log").string();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.path().c_str()) != 0 || !freopen(errorFile.c_str(), "w", stderr))
            _exit(99);
        videoDriver ? setenv("SDL_VIDEODRIVER", videoDriver, 1) : unsetenv("SDL_VIDEODRIVER");
        display ? setenv("DISPLAY", display, 1) : unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(ZARBO_EXE, "Zarbo", static_cast<char*>(nullptr));
        _exit(98);
    }
    // A game that does not end by itself (one playing where nobody sees it, say) is stopped and fails.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream log(errorFile, std::ios::binary);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>())};
}

const char* const settingsText = "Name1 A\r\nLevel maps/a.map\r\nWindowed 1\r\n";

TEST(ZarboProcessTest, WithoutReadableSettingsItSaysSoAndExitsZero) {
    for (bool asFolder : {false, true}) {
        SCOPED_TRACE(asFolder ? "settings.ini is a folder" : "no settings.ini");
        ScratchFolder folder;
        if (asFolder)
            std::filesystem::create_directory(folder / "settings.ini");
        const Outcome outcome = runZarbo(folder, "dummy");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.errors, "\nsettings.ini wasn't found");
    }
}

TEST(ZarboProcessTest, WhenVideoCannotStartItReportsSdlsErrorAndExitsOne) {
    ScratchFolder folder;
    folder.write("settings.ini", settingsText);
    const Outcome outcome = runZarbo(folder, "no-such-driver");
    EXPECT_EQ(outcome.status, 1);
    ASSERT_GT(outcome.errors.size(), std::string("Problem: \n").size()) << outcome.errors;
    EXPECT_EQ(outcome.errors.rfind("Problem: ", 0), 0u) << outcome.errors;
    EXPECT_EQ(outcome.errors.back(), '\n');
}

TEST(ZarboProcessTest, WithoutADisplayItStopsInsteadOfPlayingUnseen) {
    struct Case {
        const char* display;
        std::string message;
    } cases[] = {
        {nullptr, "Problem: no display to show the game on: DISPLAY is not set\n"},
        {":239", "Problem: no display to show the game on: display :239 cannot be opened\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "DISPLAY unset");
        ScratchFolder folder;
        folder.write("settings.ini", settingsText);
        const Outcome outcome = runZarbo(folder, nullptr, c.display);
        EXPECT_EQ(outcome.status, 1);
        // SDL's own probes may write a line of theirs first.
        ASSERT_GE(outcome.errors.size(), c.message.size()) << outcome.errors;
        EXPECT_EQ(outcome.errors.substr(outcome.errors.size() - c.message.size()), c.message);
    }
}

TEST(ZarboProcessTest, TheGameFolderHoldsOnlyWhatAPlayerNeeds) {
    // The programs, their asset list and assets, the asset credits, and what running them leaves there.
    const std::set<std::string> playerFiles = {"Zarbo",      "launcher",  "seznam.dat", "gfx",
                                               "sfx",        "maps",      "CREDITS.md", "settings.ini",
                                               "stdout.txt", "stderr.txt"};
    for (const auto& entry : std::filesystem::directory_iterator(GAME_DIR))
        EXPECT_TRUE(playerFiles.count(entry.path().filename().string())) << entry.path();
}

} // namespace
