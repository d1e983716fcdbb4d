// Reading the game's files: bounds, missing files, and files that are not regular files at all.
#include "files/file_read.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

// A file longer than the bound is cut to it, not refused; a folder or an absent file gives no
// value at all.
TEST(FileReadTest, FileStartsAreReadUpToTheBound) {
    ScratchFolder folder;
    // The line ends are CR LF and must come back unchanged, so the read may not translate them.
    folder.write("short.txt", "Name1 Ann\r\nFPS 30\r\n");
    // At 1001 bytes, the file is read with bounds of 1000, 1001 and 1002: one byte short, exact,
    // and one to spare.
    folder.write("long.txt", std::string(1001, 'x'));
    folder.write("huge.txt", "");
    std::filesystem::resize_file(folder / "huge.txt", std::uintmax_t{1} << 33); // sparse: 8 GiB of zeros
    std::filesystem::create_directory(folder / "folder");
    struct Case {
        const char* name;
        size_t limit;
        bool reads;
        std::string text;
    } cases[] = {
        {"short.txt", textFileLimit, true, "Name1 Ann\r\nFPS 30\r\n"},
        {"long.txt", 1000, true, std::string(1000, 'x')},
        {"long.txt", 1001, true, std::string(1001, 'x')},
        {"long.txt", 1002, true, std::string(1001, 'x')},
        {"huge.txt", textFileLimit, true, std::string(textFileLimit, '\0')},
        {"folder", textFileLimit, false, ""},
        {"absent.txt", textFileLimit, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with a bound of " + std::to_string(c.limit));
        const auto text = readFileStart((folder / c.name).c_str(), c.limit);
        // Checked apart from the text, because value_or below makes a missing file look the same
        // as an empty one.
        ASSERT_EQ(text.has_value(), c.reads);
        EXPECT_EQ(text.value_or(""), c.text);
    }
}

// Unlike a read of a file's start, a whole file is never cut: 1001 bytes pass a bound of 1001 and
// are refused at 1000.
TEST(FileReadTest, WholeFilesAboveTheBoundAreRefusedUnread) {
    ScratchFolder folder;
    folder.write("sound.wav", std::string(1001, 's'));
    folder.write("huge.png", "");
    std::filesystem::resize_file(folder / "huge.png", std::uintmax_t{1} << 33);
    struct Case {
        const char* name;
        size_t limit;
        // Null where the read should succeed.
        const char* fault;
    } cases[] = {
        {"sound.wav", 1001, nullptr},
        {"sound.wav", 1000, "the file is too big"},
        {"huge.png", size_t{1} << 20, "the file is too big"},
        {"absent.png", 1000, "it cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string(" with a bound of ") + std::to_string(c.limit));
        const WholeFile file = readWholeFile((folder / c.name).c_str(), c.limit);
        // Compares the characters, not the pointers, and accepts null only when both sides are
        // null.
        EXPECT_STREQ(file.fault, c.fault);
        EXPECT_EQ(file.bytes.value_or(""), c.fault ? "" : std::string(1001, 's'));
    }
}

// A FIFO would hold the game in open() until a writer comes, and /dev/zero never ends: anything but a
// regular file counts as missing, and finding that out never waits.
TEST(FileReadTest, FifosDevicesAndFoldersAreMissingWithoutWaiting) {
    ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    // The link itself is harmless to name; what counts is the device it leads to, so the check has
    // to follow links.
    std::filesystem::create_symlink("/dev/zero", folder / "endless");
    std::filesystem::create_directory(folder / "folder");
    for (const char* name : {"fifo", "endless", "folder"}) {
        SCOPED_TRACE(name);
        // Kept in a named string so that the pointer from c_str() stays valid inside both lambdas.
        const std::string path = (folder / name).string();
        // The result comes back as an exit code: 0 says that no value was returned, and a read
        // that hangs cannot give it.
        EXPECT_EQ(exitCodeWithin(10, [&] { return readFileStart(path.c_str()) ? 1 : 0; }), 0);
        EXPECT_EQ(exitCodeWithin(10,
                                 [&] {
                                     const WholeFile file = readWholeFile(path.c_str(), 1000);
                                     // The order matters: the fault is turned into a string only
                                     // when there are no bytes, since a successful read leaves it
                                     // null. Bytes or any other fault give 1.
                                     return file.bytes ||
                                            std::string(file.fault) != "it is not a regular file";
                                 }),
                  0);
    }
}

} // namespace
