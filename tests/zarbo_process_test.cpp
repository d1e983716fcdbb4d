// The real Zarbo program as a process: its messages and exit status when it cannot start.
#include "test_support.h"
#include "zarbo_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

// Runs Zarbo in `folder` with the given SDL video driver (none: SDL chooses) and DISPLAY (none: unset),
// and returns its exit status and standard error once it has ended by itself.
Outcome runZarbo(const ScratchFolder& folder, const char* videoDriver, const char* display = nullptr) {
    Launch launch;
    launch.videoDriver = videoDriver;
    launch.display = display;
    return ZarboProcess(folder, launch).finish();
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

const char* const soundSettingsText = "Name1 A\r\nLevel maps/a.map\r\nSounds 1\r\nWindowed 1\r\n";

// A FIFO would hold the game in open() until a writer came, and a signal would not free it. In place
// of any file the game reads at start, it counts as missing, with that file's message; the game goes
// on and a request to close ends it.
TEST(ZarboProcessTest, AFifoInPlaceOfAFileItReadsCountsAsMissing) {
    struct Case {
        const char* fifo;
        std::string list;
        std::string message;
    } cases[] = {
        {"settings.ini", "", "\nsettings.ini wasn't found"},
        {"seznam.dat", "", "Nebyl nalezen seznam.dat"},
        {"gfx/myfont.gif", "#\n", "Couldn't load image gfx/myfont.gif: it is not a regular file\n"},
        {"gfx/walls.png", "#\ngfx/walls.png 0\n", "obrazek gfx/walls.png nenalezen"},
        {"sfx/kill.wav", "#\n#\nsfx/kill.wav\n", "zvuk sfx/kill.wav nenalezen"},
        {"sfx/music.wav", "#\n#\n" + std::string(16, '\n') + "sfx/music.wav\n",
         "zvuk sfx/music.wav nenalezen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fifo);
        ScratchFolder folder;
        std::filesystem::create_directories((folder / c.fifo).parent_path());
        ASSERT_EQ(mkfifo((folder / c.fifo).c_str(), 0600), 0);
        if (c.fifo != std::string("settings.ini"))
            folder.write("settings.ini", soundSettingsText);
        if (!c.list.empty())
            folder.write("seznam.dat", c.list);
        ZarboProcess game(folder, Launch{});
        EXPECT_TRUE(game.waitForErrors(c.message)) << game.errors();
        // Without settings the game ends by itself, before SDL could turn SIGTERM into a request to close.
        if (c.fifo != std::string("settings.ini"))
            game.signal(SIGTERM);
        EXPECT_EQ(game.finish().status, 0);
    }
}

// Ctrl+C, SIGTERM and a closed terminal all end the game with status 0, here while its intro plays.
TEST(ZarboProcessTest, SignalsFromTheTerminalEndItWithStatusZero) {
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        ScratchFolder folder;
        folder.write("settings.ini", settingsText);
        ZarboProcess game(folder, Launch{});
        ASSERT_TRUE(game.waitForErrors("Nebyl nalezen seznam.dat")) << game.errors();
        game.signal(number);
        EXPECT_EQ(game.finish().status, 0);
    }
}

// A message written to a pipe nobody reads, or past the file-size limit, is lost; the game does not
// die of SIGPIPE or SIGXFSZ. Without settings.ini it writes its one message and ends with 0.
TEST(ZarboProcessTest, AWriteThatFailsIsOnlyLost) {
    {
        SCOPED_TRACE("standard error a pipe that nobody reads");
        ScratchFolder folder;
        Launch launch;
        launch.errorsToClosedPipe = true;
        EXPECT_EQ(ZarboProcess(folder, launch).finish().status, 0);
    }
    {
        SCOPED_TRACE("a file-size limit of 10 bytes");
        ScratchFolder folder;
        Launch launch;
        launch.fileSizeLimit = 10;
        const Outcome outcome = ZarboProcess(folder, launch).finish();
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.errors, "\nsettings.") << "the message is cut at the limit";
    }
}

// Audio starts apart from video: a driver that cannot start switches the sounds off (so the sound
// section of the list is not read) and the game goes on; a working one loads them.
TEST(ZarboProcessTest, AnAudioDriverThatCannotStartLeavesItPlayingSilently) {
    struct Case {
        const char* driver;
        bool soundsRead;
    } cases[] = {{"dummy", true}, {"no-such-audio", false}, {"pulseaudio", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        ScratchFolder folder;
        folder.write("settings.ini", soundSettingsText);
        folder.write("seznam.dat", "#\ngone.png 0\n#\ngone.wav\n");
        Launch launch;
        launch.audioDriver = c.driver;
        ZarboProcess game(folder, launch);
        ASSERT_TRUE(game.waitForErrors("obrazek gone.png nenalezen")) << game.errors();
        // The sound section is read before the intro looks at the request to close.
        game.signal(SIGTERM);
        const Outcome outcome = game.finish();
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        EXPECT_EQ(outcome.errors.find("Problem"), std::string::npos) << outcome.errors;
        EXPECT_EQ(outcome.errors.find("zvuk gone.wav nenalezen") != std::string::npos, c.soundsRead)
            << outcome.errors;
    }
}

TEST(ZarboProcessTest, TheGameFolderHoldsOnlyWhatAPlayerNeeds) {
    // The programs, their asset list and assets, the asset credits, and what running them leaves there.
    const std::set<std::string> playerFiles = {"Zarbo",      "launcher",   "seznam.dat", "gfx",
                                               "sfx",        "maps",       "CREDITS.md", "settings.ini",
                                               "stdout.txt", "stderr.txt", "replays"};
    for (const auto& entry : std::filesystem::directory_iterator(GAME_DIR))
        EXPECT_TRUE(playerFiles.count(entry.path().filename().string())) << entry.path();
}

} // namespace
