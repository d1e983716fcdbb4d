// options.ini and the command line: choices read, nonsense named and left out, defaults otherwise.
#include "app/command_line.h"
#include "files/file_read.h"
#include "files/options.h"
#include "files/options_in_use.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Only the control and the skill are compared, so a caller that cares about pads, keys or volumes
// must check those itself. The result is a bare bool, which is why the callers add the case's name
// to the failure message.
bool sameChoice(const PlayerOptions& a, const PlayerOptions& b) {
    return a.control == b.control && a.skill == b.skill;
}

// Each text goes through parseOptions once and is judged by two things: the choices that came out
// for both players, and the numbers of the lines reported as ignored. A bad line costs only
// itself, and the lines around it still count.
TEST(OptionsTest, ChoicesAreReadAndNonsenseLinesAreNamed) {
    // A default PlayerOptions is a person at the keyboard with normal skill, which is also what a
    // player keeps when no line about it could be used.
    const PlayerOptions person{};
    const PlayerOptions easyComputer{Control::computer, Skill::easy};
    const PlayerOptions hardComputer{Control::computer, Skill::hard};
    const PlayerOptions hardPerson{Control::keyboard, Skill::hard};
    struct Case {
        const char* what;
        // A std::string rather than a plain pointer, because the binary case holds a zero byte.
        // Its length of 6 is given by hand, as a length found by searching for the end would be 0.
        std::string text;
        PlayerOptions first, second;
        std::vector<int> ignoredLines;
    } cases[] = {
        {"empty", "", person, person, {}},
        {"both players", "control1=computer\nskill1=easy\ncontrol2=computer\nskill2=hard\n", easyComputer,
         hardComputer, {}},
        {"CR LF, blanks and a comment", "# mine\r\n\r\n  control2 = computer \r\nskill2=hard\r\n", person,
         hardComputer, {}},
        {"a later line wins", "control1=computer\ncontrol1=keyboard\nskill1=hard", hardPerson, person, {}},
        {"unknown key and values out of range",
         "control3=computer\nskill2=impossible\ncontrol1=robot\ncontrol2=computer\nskill10=hard\ncontrol=computer",
         person, PlayerOptions{Control::computer, Skill::normal}, {1, 2, 3, 5, 6}},
        {"no equals sign", "control2 computer\n", person, person, {1}},
        {"binary", std::string("\0\x01\xff=\x80\n", 6), person, person, {1}},
        {"values are whole words", "control2=computers\nskill2=Hard\n", person, person, {1, 2}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ignored;
        const Options read = parseOptions(c.text, ignored);
        EXPECT_TRUE(sameChoice(read.players[0], c.first)) << c.what;
        EXPECT_TRUE(sameChoice(read.players[1], c.second)) << c.what;
        // The sizes must agree before the loop below indexes both lists, so this ends the test
        // instead of reading past the shorter one.
        ASSERT_EQ(ignored.size(), c.ignoredLines.size()) << c.what;
        // rfind with position 0 can match only at the start, so this is a test for the prefix
        // "line N (". The reason in the brackets and the excerpt after it are left open here.
        for (size_t i = 0; i < ignored.size(); ++i)
            EXPECT_EQ(ignored[i].rfind("line " + std::to_string(c.ignoredLines[i]) + " (", 0), 0u)
                << c.what << ": " << ignored[i];
    }
}

TEST(OptionsTest, AMegabyteLineIsNamedByAShortExcerpt) {
    std::vector<std::string> ignored;
    // The long line holds 1048576 characters and stands between two good ones. One ignored entry,
    // numbered 2, shows that the reader found the end of the long line and went on to accept the
    // third.
    parseOptions("control1=computer\n" + std::string(1 << 20, 'x') + "\nskill1=hard\n", ignored);
    ASSERT_EQ(ignored.size(), 1u);
    // The limit covers the whole message, with the line number and the reason as well as the
    // excerpt, so a huge line cannot flood the terminal.
    EXPECT_LT(ignored[0].size(), 100u);
    EXPECT_EQ(ignored[0].rfind("line 2 (", 0), 0u);
}

// Goes through the six pairs of two controls and three skills for player 2, formats each and
// parses it again. Nothing may be ignored on the way, so formatOptions must write only what
// parseOptions accepts.
TEST(OptionsTest, WhatTheLauncherWritesReadsBackUnchanged) {
    for (Control control : {Control::keyboard, Control::computer})
        for (Skill skill : {Skill::easy, Skill::normal, Skill::hard}) {
            Options chosen;
            chosen.players[1] = {control, skill};
            // Player 1 is fixed at an easy computer while player 2 varies. In five of the six
            // rounds the two differ, so a mix-up of the players' lines would show.
            chosen.players[0] = {Control::computer, Skill::easy};
            std::vector<std::string> ignored;
            const Options read = parseOptions(formatOptions(chosen), ignored);
            EXPECT_TRUE(ignored.empty());
            EXPECT_TRUE(sameChoice(read.players[0], chosen.players[0]));
            EXPECT_TRUE(sameChoice(read.players[1], chosen.players[1]));
        }
}

// Volumes are whole per cents up to 100; full volume needs no line, and anything else is named and
// leaves the volume full.
TEST(OptionsTest, VolumesAreReadAndWrittenAndBadOnesNamed) {
    const struct {
        const char* text;
        int32_t sound, music;
        // Here only the number of refused lines is compared. In the last case three lines are
        // refused: a per cent sign, a value past 100 and an empty value.
        size_t ignored;
    } cases[] = {
        {"", 100, 100, 0},
        {"volume=40\nmusic=0\n", 40, 0, 0},
        {"volume = 100\nmusic=99", 100, 99, 0},
        {"volume=101\nmusic=-1\n", 100, 100, 2},
        {"volume=50%\nmusic=1000\nvolume=\n", 100, 100, 3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> ignored;
        const Options read = parseOptions(c.text, ignored);
        EXPECT_EQ(read.soundVolume, c.sound) << c.text;
        EXPECT_EQ(read.musicVolume, c.music) << c.text;
        EXPECT_EQ(ignored.size(), c.ignored) << c.text;
        std::vector<std::string> again;
        // What was read is written and read once more. A volume of 0 must survive this although
        // full volume writes no line: leaving out 0 as well would bring it back as 100.
        const Options reread = parseOptions(formatOptions(read), again);
        EXPECT_EQ(reread.soundVolume, c.sound) << c.text;
        EXPECT_EQ(reread.musicVolume, c.music) << c.text;
    }
    EXPECT_EQ(formatOptions(Options{}).find("volume"), std::string::npos);
    EXPECT_EQ(formatOptions(Options{}).find("music"), std::string::npos);
}

// How many replays the launcher keeps: a whole number up to 999; all of them need no line.
TEST(OptionsTest, KeptReplaysAreReadAndWrittenAndBadCountsNamed) {
    const struct {
        const char* text;
        // 0 means that every replay is kept, and it is also what remains after a refused line. The
        // value is judged as a number and not by its digits: 0999 is taken as 999, while 1000 is
        // refused.
        int32_t kept;
        size_t ignored;
    } cases[] = {
        {"", 0, 0},           {"replays=1\n", 1, 0},  {"replays=999", 999, 0},
        {"replays=0", 0, 0},  {"replays=1000", 0, 1}, {"replays=0999", 999, 0},
        {"replays=-5", 0, 1}, {"replays=all", 0, 1},  {"replays=10000", 0, 1},
        {"replays=\n", 0, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> ignored;
        const Options read = parseOptions(c.text, ignored);
        EXPECT_EQ(read.keptReplays, c.kept) << c.text;
        EXPECT_EQ(ignored.size(), c.ignored) << c.text;
        std::vector<std::string> again;
        EXPECT_EQ(parseOptions(formatOptions(read), again).keptReplays, c.kept) << c.text;
    }
    EXPECT_EQ(formatOptions(Options{}).find("replays"), std::string::npos);
}

// The launcher's Online page: the way, the host's address (text of at most 255 bytes, no blanks) and the
// port (1 to 65535); hosting, no address and port 25100 need no line, and a bad value is named and
// leaves the one before it.
TEST(OptionsTest, TheOnlinePagesChoiceIsReadAndWrittenAndBadValuesNamed) {
    // The limit counts bytes, not characters. One case drops an 'a' from this string and adds a
    // letter of two bytes: 254 + 2 = 256 bytes in 255 characters, which is refused.
    const std::string longest(longestOnlineAddress, 'a');
    struct Case {
        const char* what;
        std::string text;
        OnlineWay way;
        // A refused address leaves this empty, since no part of a bad value is kept. The refused
        // ones include malformed UTF-8 (overlong, cut short, a surrogate, past U+10FFFF) and
        // well-formed characters that are blanks or controls.
        std::string address;
        int32_t port;
        size_t ignored;
    } cases[] = {
        {"none", "", OnlineWay::host, "", 25100, 0},
        {"all three", "online=join\naddress=192.168.1.20\nport=4000\n", OnlineWay::join, "192.168.1.20", 4000,
         0},
        {"the defaults written out", "online=host\naddress=\nport=25100", OnlineWay::host, "", 25100, 0},
        {"a name with its port, blanks around", "address =  zarbo.example.org:4000 ", OnlineWay::host,
         "zarbo.example.org:4000", 25100, 0},
        {"an IPv6 address in brackets", "address=[::1]:25200", OnlineWay::host, "[::1]:25200", 25100, 0},
        {"the first port", "port=1", OnlineWay::host, "", 1, 0},
        {"the last port", "port=65535", OnlineWay::host, "", 65535, 0},
        {"port 0", "port=0", OnlineWay::host, "", 25100, 1},
        {"past the last port", "port=65536", OnlineWay::host, "", 25100, 1},
        {"six digits", "port=100000", OnlineWay::host, "", 25100, 1},
        {"a sign", "port=-4000", OnlineWay::host, "", 25100, 1},
        {"a letter glued on", "port=4000x", OnlineWay::host, "", 25100, 1},
        {"no port", "port=", OnlineWay::host, "", 25100, 1},
        {"a later bad port leaves the earlier", "port=4000\nport=70000", OnlineWay::host, "", 4000, 1},
        {"another way", "online=both", OnlineWay::host, "", 25100, 1},
        {"a way in capitals", "online=JOIN", OnlineWay::host, "", 25100, 1},
        {"255 bytes", "address=" + longest, OnlineWay::host, longest, 25100, 0},
        {"256 bytes", "address=" + longest + "a", OnlineWay::host, "", 25100, 1},
        {"255 characters of 256 bytes", "address=" + longest.substr(1) + "\xC3\xA9", OnlineWay::host, "",
         25100, 1},
        {"UTF-8 letters", "address=\xC5\xBEirafa.cz", OnlineWay::host, "\xC5\xBEirafa.cz", 25100, 0},
        {"a four-byte character", "address=\xF0\x9F\x98\x80.cz", OnlineWay::host, "\xF0\x9F\x98\x80.cz",
         25100, 0},
        {"a blank inside", "address=my host", OnlineWay::host, "", 25100, 1},
        {"a tab inside", "address=my\thost", OnlineWay::host, "", 25100, 1},
        {"a Latin-1 letter", "address=\xE9tude.fr", OnlineWay::host, "", 25100, 1},
        {"a control byte", "address=a\x01b", OnlineWay::host, "", 25100, 1},
        {"a delete", "address=ab\x7F", OnlineWay::host, "", 25100, 1},
        {"a zero byte", std::string("address=ab\0c", 12), OnlineWay::host, "", 25100, 1},
        {"an overlong slash", "address=a\xC0\xAF", OnlineWay::host, "", 25100, 1},
        {"a cut sequence", "address=a\xC5", OnlineWay::host, "", 25100, 1},
        {"a surrogate", "address=\xED\xA0\x80", OnlineWay::host, "", 25100, 1},
        {"past U+10FFFF", "address=\xF4\x90\x80\x80", OnlineWay::host, "", 25100, 1},
        {"a C1 control", "address=a\xC2\x85", OnlineWay::host, "", 25100, 1},
        {"a no-break space", "address=a\xC2\xA0-b", OnlineWay::host, "", 25100, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ignored;
        const Options read = parseOptions(c.text, ignored);
        EXPECT_EQ(read.online.way, c.way) << c.what;
        EXPECT_EQ(read.online.address, c.address) << c.what;
        EXPECT_EQ(read.online.port, c.port) << c.what;
        EXPECT_EQ(ignored.size(), c.ignored) << c.what;
        // Written again as the launcher writes it, it reads back the same, in silence.
        std::vector<std::string> again;
        const Options reread = parseOptions(formatOptions(read), again);
        EXPECT_TRUE(again.empty()) << c.what;
        EXPECT_EQ(reread.online.way, c.way) << c.what;
        EXPECT_EQ(reread.online.address, c.address) << c.what;
        EXPECT_EQ(reread.online.port, c.port) << c.what;
    }
    // With all three values away from their defaults, the written text must be the default text
    // followed by exactly these lines in this order. A change of the order or place in
    // formatOptions shows here.
    Options chosen;
    chosen.online = {OnlineWay::join, "10.0.0.2", 4000};
    EXPECT_EQ(formatOptions(chosen), formatOptions(Options{}) + "online=join\naddress=10.0.0.2\nport=4000\n");
}

// The game passes over the Online page's lines without a word and keeps none of them, so neither its
// replays nor the other machine learn whom this player played last.
TEST(OptionsTest, TheGameReadsTheOnlinePagesChoiceInSilenceAndKeepsNothingOfIt) {
    const ScratchFolder folder;
    // readOptions takes no path, so the scratch folder has to be the current one. This object is
    // declared after the folder and is therefore destroyed before it.
    const CurrentDirectory inFolder(folder.path());
    folder.write("options.ini", "online=join\naddress=10.0.0.2\nport=4000\ncontrol2=computer\n");
    // readOptions fills the global `options`, which outlives a test. It is put back to the
    // defaults before the read, so that nothing left over is taken for something read, and again
    // at the end for the tests that follow.
    options = Options{};
    testing::internal::CaptureStderr();
    readOptions();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // This shows that the file was read at all. Without it, the silence and the default online
    // values below would also fit a file that was never found.
    EXPECT_EQ(options.players[1].control, Control::computer);
    EXPECT_EQ(options.online.way, OnlineWay::host);
    EXPECT_EQ(options.online.address, "");
    EXPECT_EQ(options.online.port, 25100);
    Options read;
    read.players[1].control = Control::computer;
    // Comparing the whole written text catches any online line that slipped through, and any other
    // choice changed by the read: only player 2's control may differ from the defaults.
    EXPECT_EQ(formatOptions(options), formatOptions(read));
    options = Options{};
}

// Three parts: single keys1 lines, good and bad; the names of pads; and a full set of pad and keys
// written and read back. A list of keys is taken whole or not at all, so one bad number among four
// leaves the player without chosen keys.
TEST(OptionsTest, PadsAndKeysAreReadAndWrittenAndBadKeyListsNamed) {
    struct Case {
        const char* what;
        // The last case needs its length of 21 given: 18 bytes up to the fourth number, the zero
        // byte, and two more. It makes sure that the zero byte spoils the line instead of ending
        // it after four good numbers.
        std::string text;
        // Empty means that no keys were chosen and the usual ones apply, which is different from a
        // binding made of zeros.
        std::optional<KeyBinding> keys;
        bool ignored;
    } cases[] = {
        {"four numbers", "keys1=97 100 119 9", KeyBinding{97, 100, 119, 9}, false},
        {"blanks around and between", "keys1 =  276\t275 273  305 ", KeyBinding{276, 275, 273, 305}, false},
        {"the largest symbol", "keys1=511 0 1 2", KeyBinding{511, 0, 1, 2}, false},
        {"past the largest symbol", "keys1=512 0 1 2", std::nullopt, true},
        {"three numbers", "keys1=97 100 119", std::nullopt, true},
        {"five numbers", "keys1=97 100 119 9 10", std::nullopt, true},
        {"a sign", "keys1=97 -100 119 9", std::nullopt, true},
        {"a letter glued on", "keys1=97 100x 119 9", std::nullopt, true},
        {"a name instead of a number", "keys1=a d w tab", std::nullopt, true},
        {"a number too long for any integer", "keys1=99999999999999999999 1 2 3", std::nullopt, true},
        {"empty", "keys1=", std::nullopt, true},
        {"a zero byte after four numbers", std::string("keys1=97 100 119 9\0 1", 21), std::nullopt, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ignored;
        const Options read = parseOptions(c.text, ignored);
        EXPECT_EQ(ignored.size(), c.ignored ? 1u : 0u) << c.what;
        // Both must be present or both absent before the binding is read below, because taking the
        // value of an empty optional is undefined.
        ASSERT_EQ(read.devices[0].keys.has_value(), c.keys.has_value()) << c.what;
        if (c.keys) {
            EXPECT_TRUE(*read.devices[0].keys == *c.keys) << c.what;
        }
        EXPECT_FALSE(read.devices[1].keys) << c.what;
    }

    std::vector<std::string> ignored;
    // The blanks around a pad's name are dropped and those inside it stay. The line is split at
    // its first equals sign, so "Pad #2=B" arrives whole, and a '#' starts a comment only at the
    // start of a line.
    const Options pads =
        parseOptions("control1=pad\npad1= Virtual Controller \ncontrol2=pad\npad2=Pad #2=B\n", ignored);
    EXPECT_TRUE(ignored.empty());
    EXPECT_EQ(pads.players[0].control, Control::pad);
    EXPECT_EQ(pads.devices[0].pad, "Virtual Controller");
    EXPECT_EQ(pads.devices[1].pad, "Pad #2=B") << "a name may hold '#' and '='";

    Options chosen;
    EXPECT_EQ(formatOptions(chosen).find("keys"), std::string::npos) << "today's keys need no line";
    EXPECT_EQ(formatOptions(chosen).find("pad"), std::string::npos);
    chosen.players[0] = {Control::pad, Skill::hard};
    chosen.devices[0].pad = "Virtual Controller";
    // The two players are given different kinds of device on purpose, a pad's name for one and
    // keys for the other, so that the checks below can see a value landing with the wrong player.
    chosen.devices[1].keys = KeyBinding{97, 100, 119, 9};
    const Options read = parseOptions(formatOptions(chosen), ignored);
    EXPECT_TRUE(ignored.empty());
    EXPECT_EQ(read.players[0].control, Control::pad);
    EXPECT_EQ(read.players[0].skill, Skill::hard);
    EXPECT_EQ(read.devices[0].pad, "Virtual Controller");
    EXPECT_FALSE(read.devices[0].keys);
    ASSERT_TRUE(read.devices[1].keys);
    EXPECT_TRUE(*read.devices[1].keys == *chosen.devices[1].keys);
}

// Whether a file is there decides: a missing one (a link to nothing too) is passed over in silence, one
// that is there but cannot be read is named with the reason, once.
TEST(OptionsTest, TheFileIsOptionalAndAnUnreadableOneOrABadLineIsNamedOnce) {
    const ScratchFolder folder;
    const CurrentDirectory inFolder(folder.path());
    // The target is stored as written and is looked up from the folder that holds the link, so a
    // bare name points to a neighbour in the scratch folder. The target need not exist, which the
    // link to nothing relies on.
    const auto link = [&](const char* target, const char* name) {
        std::filesystem::create_symlink(target, folder / name);
    };
    struct Case {
        const char* what;
        // A function and not a ready-made file, because every case wants something else under the
        // same name, and it may only be made once the previous case has been cleared away.
        std::function<void()> make;
        PlayerOptions second;
        // Everything that may appear on the error stream, compared in full, so a message printed
        // twice fails as surely as a missing one.
        std::string message;
    } cases[] = {
        {"missing", [] {}, {}, ""},
        {"a link to nothing", [&] { link("gone.ini", "options.ini"); }, {}, ""},
        {"a folder in its place",
         [&] { std::filesystem::create_directory(folder / "options.ini"); },
         {},
         "options.ini: cannot be read (Is a directory); playing without it\n"},
        {"a link to itself",
         [&] { link("options.ini", "options.ini"); },
         {},
         "options.ini: cannot be read (Too many levels of symbolic links); playing without it\n"},
        {"a loop of two links",
         [&] {
             // options.ini leads to other.ini and back again. Opening either fails with the
             // system's own text about too many levels of links, just as the single link to itself
             // does.
             link("other.ini", "options.ini");
             link("options.ini", "other.ini");
         },
         {},
         "options.ini: cannot be read (Too many levels of symbolic links); playing without it\n"},
        {"a FIFO",
         [&] { ASSERT_EQ(mkfifo((folder / "options.ini").c_str(), 0644), 0); },
         {},
         "options.ini: cannot be read (not a regular file); playing without it\n"},
        {"good",
         [&] { folder.write("options.ini", "control2=computer\nskill2=easy\n"); },
         {Control::computer, Skill::easy},
         ""},
        {"one bad line",
         [&] { folder.write("options.ini", "control2=computer\nskill2=awful\n"); },
         {Control::computer, Skill::normal},
         "options.ini: ignored line 2 (not easy, normal or hard): skill2=awful\n"},
    };
    for (const Case& c : cases) {
        // The loop of links also leaves other.ini behind, so both names are cleared. remove_all
        // takes a folder, a file or a FIFO alike, removes a link rather than what it points to,
        // and does not mind a name that is missing.
        for (const char* name : {"options.ini", "other.ini"})
            std::filesystem::remove_all(folder / name);
        c.make();
        options = Options{};
        // The capture starts after the case's file is made and the options are reset, so only what
        // readOptions prints is compared.
        testing::internal::CaptureStderr();
        readOptions();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.what;
        EXPECT_TRUE(sameChoice(options.players[1], c.second)) << c.what;
    }
    options = Options{};
}

// A file the player may not read, read by the ordinary user (root reads any file): named, not missing.
TEST(OptionsTest, AFileThePlayerMayNotReadIsNamed) {
    // Only root may change to another user, and root itself could read the file whatever its mode,
    // so without root there is nothing to test.
    if (geteuid() != 0)
        GTEST_SKIP() << "acting as the ordinary user needs root";
    const ScratchFolder folder;
    const CurrentDirectory inFolder(folder.path());
    folder.write("options.ini", "control2=computer\n");
    // The child is neither the owner nor in the owner's group, so it needs the search permission
    // for others on the folder. Without it the lookup of the file could fail before the file's own
    // mode was ever asked.
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    // 0200 leaves the owner the right to write and nobody the right to read. The name is relative,
    // so this depends on the scratch folder being the current one.
    ASSERT_EQ(chmod("options.ini", 0200), 0);
    // The capture has to begin before the fork: the child inherits the redirected error stream,
    // and its message then ends up where the parent looks for it.
    testing::internal::CaptureStderr();
    // The privileges are given up in a child because setuid called by root cannot be undone, and
    // the rest of the tests go on in the parent as they were.
    const pid_t child = fork();
    if (child == 0) {
        // The order matters: the extra groups and the group id go first, since after setuid the
        // process no longer has the right to change them. Exit code 2 tells a failure here apart
        // from a wrong result of the read.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        readOptions();
        // Player 2 still at the keyboard means that the file's control2=computer did not get
        // through. _exit leaves at once, without running the exit handlers or writing out the
        // buffered output that the child copied from the test program.
        _exit(options.players[1].control == Control::keyboard ? 0 : 1);
    }
    // -1 does not count as a normal exit, so if the fork or the wait fails and leaves the status
    // untouched, the last check fails too.
    int status = -1;
    // Waiting comes before the captured text is fetched, so the child has written its whole
    // message by then.
    waitpid(child, &status, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "options.ini: cannot be read (Permission denied); playing without it\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// What the launcher shows of a file: the keys each player will play with, and the lines the game names
// and leaves out, bad keys among them.
TEST(OptionsTest, TheKeysInUseAndTheLinesNotUsedAreThoseOfTheGame) {
    // Left empty: the player has no keys of its own in use and plays with the usual ones.
    const std::optional<KeyBinding> today;
    const KeyBinding jlis{106, 108, 105, 32};
    struct Case {
        const char* what;
        std::string text;
        std::optional<KeyBinding> keys[2];
        // Numbers from 1, in rising order, of the lines that have no effect. A keys line can be
        // well formed and still be listed, because optionsInUse also weighs the keys against each
        // other and against the other player's. Where both players chose keys and share one,
        // player 2's line is the one dropped, even when it stands first in the file.
        std::vector<int> unused;
    } cases[] = {
        {"comments and blanks are used", "# mine\n\n  # two\nkeys1=106 108 105 32\n", {jlis, today}, {}},
        {"Escape twice, no key and the last number", "keys1=27 27 0 511\n", {today, today}, {1}},
        {"bad keys, then a line of too few", "keys1=27 27 0 511\nkeys1=1 2\n", {today, today}, {1, 2}},
        {"a later bad line leaves the earlier keys",
         "keys1=106 108 105 32\nkeys1=1 2 3\n",
         {jlis, today},
         {2}},
        {"a key of nobody's keyboard", "# x\nkeys2=106 108 105 297\n", {today, today}, {2}},
        {"the second player takes the first's key", "keys2=97 108 105 32\n", {today, today}, {1}},
        {"the first takes today's keys of the second",
         "control2=pad\nkeys1=276 275 273 274\n",
         {today, today},
         {2}},
        {"both chose, sharing one: the second yields",
         "keys2=106 275 273 305\nkeys1=106 108 105 32\n",
         {jlis, today},
         {1}},
        {"nonsense, unknown and refused lines",
         "x\nfoo=1\nvolume=loud\nkeys1=106 108 105 32\n",
         {jlis, today},
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // The players' keys must differ even if one of them uses a pad: with control2=pad, a keys1
        // line that takes the usual keys of player 2 is still refused.
        const OptionsInUse inUse = optionsInUse(c.text);
        for (int player = 0; player < 2; ++player) {
            const std::optional<KeyBinding>& keys = inUse.options.devices[player].keys;
            EXPECT_EQ(keys.has_value(), c.keys[player].has_value()) << c.what << ": player " << player + 1;
            // A mismatch was already reported above. The test goes on to the other player and the
            // other cases, so the values are read only if both are there.
            if (keys && c.keys[player]) {
                EXPECT_TRUE(*keys == *c.keys[player]) << c.what << ": player " << player + 1;
            }
        }
        EXPECT_EQ(inUse.unusedLines, c.unused) << c.what;
    }
}

// Every choice of `a` is that of `b`, as a line would write it.
void expectSameChoices(const Options& a, const Options& b, const char* what) {
    // Going through the numbered choices up to choiceCount covers whatever choiceLine can write,
    // with no list of fields to keep up to date here.
    for (int choice = 0; choice < choiceCount; ++choice)
        EXPECT_EQ(choiceLine(a, choice), choiceLine(b, choice)) << what;
}

// A hand-edited file written again with the launcher's choices: what the game does not use stays where
// it was unless its choice is made anew, what it uses is written as the launcher writes it, and the text
// always reads back as chosen.
TEST(OptionsTest, ARewrittenFileKeepsTheLinesTheGameDoesNotUse) {
    const KeyBinding fghk{102, 103, 104, 107};
    // Exactly textFileLimit bytes already counts as longer than the game reads, and nothing of it
    // is kept. The case with one byte less keeps its line and gains the missing line end.
    const std::string huge(textFileLimit, 'x');
    struct Case {
        const char* what;
        std::string text;
        std::function<void(Options&)> choose; // the changes made over what the file shows
        std::string written;
    } cases[] = {
        {"nothing chosen anew",
         "# mine\r\nkeys1 = 106  108 105 32\nfoo=bar\nvolume=loud\n\nkeys2=27 27 0 511\n# end",
         [](Options&) {},
         "# mine\r\nkeys1=106 108 105 32\nfoo=bar\nvolume=loud\n\nkeys2=27 27 0 511\n# end\n"},
        {"a choice made anew takes the last line about it, bad or not",
         "volume=70\n# x\nvolume=loud\nmusic=20\n", [](Options& o) { o.soundVolume = 50; },
         "# x\nvolume=50\nmusic=20\n"},
        {"new choices come last, a default one loses its line", "# mine\nmusic=20\nscale=2\n",
         [&](Options& o) {
             // Full volume is the default, so the line music=20 goes and nothing replaces it. The
             // line about scale is unknown to the game and stays, and the new lines are added
             // after it.
             o.musicVolume = fullVolume;
             o.players[1] = {Control::computer, Skill::hard};
             o.devices[0].keys = fghk;
         },
         "# mine\nscale=2\nkeys1=102 103 104 107\ncontrol2=computer\nskill2=hard\n"},
        {"keys chosen anew take the place of the bad lines", "keys1=27 27 0 511\nkeys1=1 2\n# after\n",
         [&](Options& o) { o.devices[0].keys = fghk; }, "keys1=102 103 104 107\n# after\n"},
        {"keys set aside for a clash that the new keys end are written as chosen",
         "keys1=106 108 105 32\nkeys2=106 275 273 305\n", [&](Options& o) { o.devices[0].keys = fghk; },
         "keys1=102 103 104 107\n"},
        {"a line a later one overrides goes", "control1=computer\n#\ncontrol1=keyboard\n", [](Options&) {},
         "#\ncontrol1=keyboard\n"},
        {"a pad's name keeps its bytes", "control2=pad\npad2=Pad \xff\xfe\x80 #2\n", [](Options&) {},
         "control2=pad\npad2=Pad \xff\xfe\x80 #2\n"},
        {"no file", "", [](Options& o) { o.players[0].control = Control::computer; },
         "# Zarbo's further choices; settings.ini holds the rest.\ncontrol1=computer\nskill1=normal\n"
         "control2=keyboard\nskill2=normal\n"},
        {"a file as long as the game reads keeps its lines", std::string(textFileLimit - 1, '#'),
         [](Options&) {}, std::string(textFileLimit - 1, '#') + "\n"},
        {"a file longer than the game reads is written anew", huge,
         [](Options& o) { o.players[1].control = Control::computer; },
         "# Zarbo's further choices; settings.ini holds the rest.\ncontrol1=keyboard\nskill1=normal\n"
         "control2=computer\nskill2=normal\n"},
    };
    for (const Case& c : cases) {
        // The changes start from what is in use and not from the raw text, as in the launcher:
        // keys that were refused or set aside for a clash are already absent here.
        Options chosen = optionsInUse(c.text).options;
        c.choose(chosen);
        const std::string written = rewrittenOptions(c.text, chosen);
        EXPECT_EQ(written, c.written) << c.what;
        // Reading back is what forces some unused lines out. With keys1=106 108 105 32 and
        // keys2=106 275 273 305, player 2's line is set aside because of 106. Once keys1 becomes
        // 102 103 104 107 the clash is over, and a keys2 line left in place would come to life
        // although nobody chose it.
        expectSameChoices(optionsInUse(written).options, chosen, c.what);
    }
}

// The README's example of a hand-written options.ini, copied as it stands, is read as it says.
TEST(OptionsTest, TheReadmesExampleIsReadAsMeant) {
    // Read from the source folder, whose path is a string literal set when the test is built and
    // joined to the file's name by the compiler.
    const std::optional<std::string> readme = readFileStart(ZARBO_SOURCE_DIR "/README.md");
    ASSERT_TRUE(readme);
    // The example is found by the words just before it, so rewording that sentence in the README,
    // or losing the blank line after it, fails the test at the next check.
    const size_t intro = readme->find("written by hand:\n\n");
    ASSERT_NE(intro, std::string::npos);
    // The indented lines after it, without their indent.
    std::string example;
    // The first line end after the match closes the introducing line and the second is the blank
    // line, hence + 2 to reach the example. The loop stops at the first line not indented by four
    // blanks, so an empty line inside the example would cut it short.
    for (size_t at = readme->find('\n', intro) + 2; readme->compare(at, 4, "    ") == 0;) {
        const size_t end = readme->find('\n', at);
        example += readme->substr(at + 4, end - at - 4) + "\n";
        at = end + 1;
    }
    std::vector<std::string> ignored;
    const Options read = parseOptions(example, ignored);
    // Comparing with an empty list, instead of asking whether it is empty, prints the refused
    // lines on failure. An example that came out empty would pass here but not the checks of the
    // keys below.
    EXPECT_EQ(ignored, std::vector<std::string>{}) << example;
    EXPECT_EQ(read.players[0].control, Control::keyboard);
    ASSERT_TRUE(read.devices[0].keys);
    EXPECT_EQ(read.devices[0].keys->left, 106);
    EXPECT_EQ(read.devices[0].keys->right, 108);
    EXPECT_EQ(read.devices[0].keys->jump, 105);
    EXPECT_EQ(read.devices[0].keys->fire, 32);
    EXPECT_EQ(read.players[1].control, Control::pad);
    EXPECT_EQ(read.devices[1].pad, "Xbox 360 Controller");
}

// Every case starts from the same file choice, player 1 an easy computer and player 2 a person,
// and lays the arguments over it. A level given alone changes only players that are computers
// already, and the order of --computer and --level makes no difference.
TEST(CommandLineTest, ArgumentsChooseComputersOverTheFile) {
    const std::string onePlayingOnly = "--computer and --level choose players for a match to play, not for "
                                       "--replay, --statistics, --check-level or --list-pads";
    const std::string oneEndOnly = "--replay, --statistics, --check-level and --list-pads go one at a time";
    Options fromFile;
    fromFile.players[0] = {Control::computer, Skill::easy};
    struct Case {
        const char* what;
        std::vector<const char*> arguments;
        // Empty where the arguments are accepted. Otherwise it is the exact message, and the two
        // players' choices of that case are not looked at.
        std::string fault;
        PlayerOptions first, second;
    } cases[] = {
        {"nothing", {}, "", {Control::computer, Skill::easy}, {}},
        {"player 2 hard",
         {"--computer", "2", "--level", "hard"},
         "",
         {Control::computer, Skill::easy},
         {Control::computer, Skill::hard}},
        {"level alone sets every computer", {"--level", "hard"}, "", {Control::computer, Skill::hard}, {}},
        {"both",
         {"--computer", "both"},
         "",
         {Control::computer, Skill::easy},
         {Control::computer, Skill::normal}},
        {"player 1 named",
         {"--level", "normal", "--computer", "1"},
         "",
         {Control::computer, Skill::normal},
         {}},
        {"bad player", {"--computer", "3"}, "--computer takes 1, 2 or both", {}, {}},
        {"missing player", {"--computer"}, "--computer takes 1, 2 or both", {}, {}},
        {"bad level", {"--level", "expert"}, "--level takes easy, normal or hard", {}, {}},
        {"unknown", {"--fast"}, "unknown argument: --fast", {}, {}},
        {"unknown after --list-pads", {"--list-pads", "--fast"}, "unknown argument: --fast", {}, {}},
        {"a computer for a replay", {"--replay", "a.zrp", "--computer", "1"}, onePlayingOnly, {}, {}},
        {"a level for statistics", {"--level", "hard", "--statistics", "a.zrp"}, onePlayingOnly, {}, {}},
        {"a computer for the pad list", {"--list-pads", "--computer", "2"}, onePlayingOnly, {}, {}},
        {"two ends", {"--replay", "a.zrp", "--statistics", "a.zrp"}, oneEndOnly, {}, {}},
        {"the pad list and a replay", {"--list-pads", "--replay", "a.zrp"}, oneEndOnly, {}, {}},
        {"a level check and statistics",
         {"--check-level", "a.map", "--statistics", "a.zrp"},
         oneEndOnly,
         {},
         {}},
        {"a computer for the level check",
         {"--check-level", "a.map", "--computer", "1"},
         onePlayingOnly,
         {},
         {}},
        {"a level check without its file",
         {"--check-level"},
         "--check-level takes the path of a level file",
         {},
         {}},
        {"help before a fault is help", {"--help", "--fast"}, "", {Control::computer, Skill::easy}, {}},
    };
    for (const Case& c : cases) {
        // The first entry stands for the program's own name, which a real argument list has too
        // and which is not read as an option.
        std::vector<const char*> argv{"./Zarbo"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.fault, c.fault) << c.what;
        if (!c.fault.empty())
            continue;
        // A fresh copy for each case, as applyCommandLine changes the options it is given.
        Options chosen = fromFile;
        applyCommandLine(line, chosen);
        EXPECT_TRUE(sameChoice(chosen.players[0], c.first)) << c.what;
        EXPECT_TRUE(sameChoice(chosen.players[1], c.second)) << c.what;
    }
    const char* help[] = {"./Zarbo", "--help"};
    EXPECT_TRUE(parseCommandLine(2, help).help);
    const char* listPads[] = {"./Zarbo", "--list-pads"};
    EXPECT_TRUE(parseCommandLine(2, listPads).listPads);
    // Reading stops at the first unknown argument, so --list-pads after it is never seen. The
    // reverse order is a fault as well, while --help before an unknown argument still counts as
    // help.
    const char* listPadsAfterFault[] = {"./Zarbo", "--fast", "--list-pads"};
    EXPECT_FALSE(parseCommandLine(3, listPadsAfterFault).listPads);
}

// The path from --map replaces the level named in settings.ini. Its length is checked while the
// arguments are parsed, so a path that is too long is a fault and never reaches the settings.
TEST(CommandLineTest, MapPlaysThatFileInsteadOfTheSettingsLevel) {
    // The cases keep pointers into this string and the next one, so both must outlive the table
    // and stay unchanged. They sit on the two sides of the limit, with 255 and 256 bytes.
    const std::string longest(255, 'a');
    const std::string tooLong = longest + "b";
    const struct {
        const char* what;
        std::vector<const char*> arguments;
        std::string fault;
        std::string levelPath; // settings.ini's level after the command line
    } cases[] = {
        {"no map", {}, "", "maps/arena.map"},
        {"a map", {"--map", "/tmp/try/my level.map"}, "", "/tmp/try/my level.map"},
        {"with a computer", {"--computer", "2", "--map", "new.map"}, "", "new.map"},
        {"the longest path", {"--map", longest.c_str()}, "", longest},
        {"a byte too long", {"--map", tooLong.c_str()}, "--map takes a path of at most 255 bytes", ""},
        {"no path", {"--map"}, "--map takes the path of a level file", ""},
        {"for a replay",
         {"--map", "a.map", "--replay", "a.zrp"},
         "--map chooses the level of a match to play, not for --replay, --statistics, --check-level or "
         "--list-pads",
         ""},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"./Zarbo"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.fault, c.fault) << c.what;
        if (!c.fault.empty())
            continue;
        // The settings are parsed anew for each case, so a path put in by one case cannot pass for
        // the result of the next. With no --map the level from this text must remain.
        Settings read = parseSettings("Level maps/arena.map\r\n");
        applyCommandLine(line, read);
        EXPECT_EQ(std::string(read.levelPath), c.levelPath) << c.what;
    }
}

} // namespace
