// Whole-file reads with a bound: missing files and folders read as nothing, endless sources stop at it.
#include "startup/text_file.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The 1001-byte file is read with bounds of 1000, 1001 and 1002, so a bound one off either way
// would show: the first read loses one byte, the other two get the whole file.
TEST(TextFileTest, FilesAreReadWholeUpToTheBound) {
    ScratchFolder folder;
    folder.write("short.txt", "Name1 Ann\r\nFPS 30\r\n");
    folder.write("long.txt", std::string(1001, 'x'));
    std::filesystem::create_directory(folder / "folder");
    // A link to /dev/zero has no end to reach, so this read returns only because it stops at the
    // bound, with exactly textFileLimit zero bytes.
    std::filesystem::create_symlink("/dev/zero", folder / "endless");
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
        {"endless", textFileLimit, true, std::string(textFileLimit, '\0')},
        {"folder", textFileLimit, false, ""},
        {"absent.txt", textFileLimit, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with a bound of " + std::to_string(c.limit));
        const auto text = readTextFile((folder / c.name).c_str(), c.limit);
        // Checked apart from the text, because value_or("") below would make a failed read look
        // like an empty file.
        ASSERT_EQ(text.has_value(), c.reads);
        EXPECT_EQ(text.value_or(""), c.text);
    }
}

} // namespace
