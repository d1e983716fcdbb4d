// Writing a whole file as an ordinary user: files and folders of every mode, links, devices and FIFOs
// under the rule that replaces; names taken, links and nodes at the name under the rule that never does.
#include "files/file_write.h"

#include "ordinary_user.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string oldBytes = "Name1 Old\r\nLevel /levels/old.map\r\n";
const std::string newBytes = "Name1 New\r\nImage1 2\r\n";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every name in the folder, hidden ones too: a temporary file left behind shows here.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A scratch folder the ordinary user may pass through, holding the folder "game".
class OrdinaryUserFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "acting as the ordinary user needs root";
        ASSERT_EQ(chmod(base.path().c_str(), 0755), 0);
        ASSERT_TRUE(fs::create_directory(game));
    }

    int writeAsOrdinaryUser(const fs::path& path, WriteRule rule) const {
        return runAsOrdinaryUser([&] {
            alarm(20); // a write that blocks on a FIFO ends the child instead of the test
            return writeWholeFile(path.string(), newBytes, rule).fault;
        });
    }

    const ScratchFolder base;
    const fs::path game = base / "game";
};

using FileWriteTest = OrdinaryUserFolder;

// Who owns the folder ("user" 0755, or "root" 0755, which the user may not write), and the mode of the
// user's own file in it, 0 for none.
TEST_F(FileWriteTest, ReplaceWritesWhatTheUserMayWriteAndRefusesTheRest) {
    const struct {
        const char* what;
        bool usersFolder;
        mode_t fileMode;
        int fault;
        mode_t modeAfter;
    } cases[] = {
        {"a file made anew", true, 0, 0, 0644},
        {"a plain file is replaced", true, 0644, 0, 0644},
        {"a private file keeps its mode", true, 0600, 0, 0600},
        {"a file pinned read-only is refused", true, 0444, EACCES, 0444},
        {"the user's file in a folder the user may not write, in place", false, 0644, 0, 0644},
        {"in place, a private file keeps its mode", false, 0600, 0, 0600},
        {"no file where the folder refuses one", false, 0, EACCES, 0},
        {"pinned file in a folder the user may not write", false, 0444, EACCES, 0444},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(game);
        ASSERT_TRUE(fs::create_directory(game));
        const fs::path file = game / "settings.ini";
        if (c.fileMode != 0) {
            writeFile(file, oldBytes);
            ASSERT_TRUE(giveToOrdinaryUser(file.string(), c.fileMode));
        }
        ASSERT_TRUE(!c.usersFolder || giveToOrdinaryUser(game.string(), 0755));

        EXPECT_EQ(writeAsOrdinaryUser(file, WriteRule::replace), c.fault);

        EXPECT_EQ(readFile(file), c.fault == 0 ? newBytes : c.fileMode != 0 ? oldBytes : "<missing>");
        EXPECT_EQ(modeOf(file.string()), c.modeAfter);
        const std::set<std::string> left =
            c.fileMode != 0 || c.fault == 0 ? std::set<std::string>{"settings.ini"} : std::set<std::string>{};
        EXPECT_EQ(namesIn(game), left);
    }
}

// The file as a link into another folder: the file the link names is written and the link stays.
TEST_F(FileWriteTest, ReplaceWritesThroughALinkToItsTarget) {
    const fs::path shared = base / "shared";
    const struct {
        const char* what;
        std::string link;
        bool targetExists;
    } cases[] = {
        {"relative link", "../shared/settings.ini", true},
        {"absolute link", (shared / "settings.ini").string(), true},
        {"link to a link", "second-link", true},
        {"link to a file not made yet", "../shared/settings.ini", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(game);
        fs::remove_all(shared);
        ASSERT_TRUE(fs::create_directory(game) && fs::create_directory(shared));
        if (c.targetExists) {
            writeFile(shared / "settings.ini", oldBytes);
            ASSERT_TRUE(giveToOrdinaryUser((shared / "settings.ini").string(), 0640));
        }
        ASSERT_TRUE(giveToOrdinaryUser(game.string(), 0755) && giveToOrdinaryUser(shared.string(), 0755));
        if (c.link == "second-link")
            fs::create_symlink(shared / "settings.ini", game / "second-link");
        fs::create_symlink(c.link, game / "settings.ini");

        EXPECT_EQ(writeAsOrdinaryUser(game / "settings.ini", WriteRule::replace), 0);

        EXPECT_EQ(readFile(shared / "settings.ini"), newBytes);
        EXPECT_EQ(modeOf((shared / "settings.ini").string()), c.targetExists ? 0640u : 0644u);
        EXPECT_TRUE(fs::is_symlink(game / "settings.ini"));
        EXPECT_EQ(namesIn(shared), std::set<std::string>{"settings.ini"});
    }
}

// A device or a FIFO at the name, itself or at the end of a link (nodes made in the scratch folder):
// refused with its own fault, left as it was, and never opened to block.
TEST_F(FileWriteTest, ReplaceLeavesAnythingButARegularFileAlone) {
    const struct {
        const char* what;
        bool device;
        bool linked;
        bool usersFolder;
    } cases[] = {
        {"a link to a device, in the user's folder", true, true, true},
        {"a device itself, in the user's folder", true, false, true},
        {"a FIFO, in a folder the user may not write", false, false, false},
        {"a link to a FIFO, in the user's folder", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(game);
        fs::remove(base / "node");
        ASSERT_TRUE(fs::create_directory(game));
        const fs::path node = c.linked ? base / "node" : game / "settings.ini";
        const bool made = c.device ? mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0
                                   : mkfifo(node.c_str(), 0666) == 0;
        ASSERT_TRUE(made && giveToOrdinaryUser(node.string(), 0666));
        if (c.linked)
            fs::create_symlink(node, game / "settings.ini");
        ASSERT_TRUE(!c.usersFolder || giveToOrdinaryUser(game.string(), 0755));

        EXPECT_EQ(writeAsOrdinaryUser(game / "settings.ini", WriteRule::replace), notRegularFile & 0xFF);

        struct stat after {};
        ASSERT_EQ(lstat(node.c_str(), &after), 0);
        EXPECT_TRUE(c.device ? S_ISCHR(after.st_mode) : S_ISFIFO(after.st_mode));
        EXPECT_EQ(namesIn(game), std::set<std::string>{"settings.ini"});
    }
}

// Links that lead round to themselves (made in the scratch folder): refused as a loop, with nothing
// written anywhere and every link left as it was.
TEST_F(FileWriteTest, ReplaceRefusesALoopOfLinks) {
    const fs::path shared = base / "shared";
    const struct {
        const char* what;
        std::vector<std::pair<fs::path, fs::path>> links; // name, target
    } cases[] = {
        {"a link to itself", {{game / "settings.ini", "settings.ini"}}},
        {"two links, each to the other",
         {{game / "settings.ini", "other.ini"}, {game / "other.ini", "settings.ini"}}},
        {"a link into a loop elsewhere",
         {{game / "settings.ini", "../shared/a"}, {shared / "a", "b"}, {shared / "b", "a"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(game);
        fs::remove_all(shared);
        ASSERT_TRUE(fs::create_directory(game) && fs::create_directory(shared));
        for (const auto& [name, target] : c.links)
            fs::create_symlink(target, name);
        ASSERT_TRUE(giveToOrdinaryUser(game.string(), 0755) && giveToOrdinaryUser(shared.string(), 0755));

        EXPECT_EQ(writeAsOrdinaryUser(game / "settings.ini", WriteRule::replace), ELOOP);

        for (const fs::path& folder : {game, shared})
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_TRUE(fs::is_symlink(entry.symlink_status())) << entry.path();
    }
}

// Whatever has the name, or a numbered copy of it, stays as it is: a file, a link to a file not made
// yet (which is not made) and a FIFO (which is not opened). The bytes go under the first free number,
// with the mode of a new file, and nothing else is left.
TEST_F(FileWriteTest, NeverReplaceLeavesWhatHasANameAndTakesTheNextNumber) {
    writeFile(game / "a.zrp", oldBytes);
    fs::create_symlink("nowhere.zrp", game / "a-2.zrp");
    ASSERT_EQ(mkfifo((game / "a-3.zrp").c_str(), 0644), 0);
    ASSERT_TRUE(giveToOrdinaryUser(game.string(), 0755));

    const int fault = runAsOrdinaryUser([&] {
        alarm(20);
        const FileWrite written =
            writeWholeFile((game / "a.zrp").string(), newBytes, WriteRule::neverReplace);
        return written.fault != 0 ? written.fault : written.path == (game / "a-4.zrp").string() ? 0 : 200;
    });

    EXPECT_EQ(fault, 0) << "200: written under another name";
    EXPECT_EQ(readFile(game / "a.zrp"), oldBytes);
    EXPECT_TRUE(fs::is_symlink(game / "a-2.zrp"));
    EXPECT_TRUE(fs::is_fifo(game / "a-3.zrp"));
    EXPECT_EQ(readFile(game / "a-4.zrp"), newBytes);
    EXPECT_EQ(modeOf((game / "a-4.zrp").string()), 0644u);
    EXPECT_EQ(namesIn(game), (std::set<std::string>{"a.zrp", "a-2.zrp", "a-3.zrp", "a-4.zrp"}));
}

// The number goes before the file's own extension, not a folder's; a folder the user may not write
// takes no file and keeps none.
TEST_F(FileWriteTest, NeverReplaceNumbersTheFileNameAndSaysWhyItCannotWrite) {
    const fs::path dotted = game / "v1.0";
    ASSERT_TRUE(fs::create_directory(dotted));
    writeFile(dotted / "notes", oldBytes);
    const FileWrite written = writeWholeFile((dotted / "notes").string(), newBytes, WriteRule::neverReplace);
    EXPECT_EQ(written.fault, 0);
    EXPECT_EQ(written.path, (dotted / "notes-2").string());
    EXPECT_EQ(readFile(dotted / "notes-2"), newBytes);

    EXPECT_EQ(writeAsOrdinaryUser(dotted / "notes", WriteRule::neverReplace), EACCES);
    EXPECT_EQ(namesIn(dotted), (std::set<std::string>{"notes", "notes-2"}));
}

// The last number is tried too; past it the writer gives up, with no temporary file left.
TEST(FileWriteNumbersTest, NeverReplaceTriesEveryNumberUpToTheLast) {
    for (const int taken : {mostNumberedNames - 1, mostNumberedNames}) {
        SCOPED_TRACE(taken);
        const ScratchFolder folder;
        std::set<std::string> names;
        for (int copy = 1; copy <= taken; ++copy) {
            const std::string name = copy == 1 ? "a.zrp" : "a-" + std::to_string(copy) + ".zrp";
            writeFile(folder / name, "old");
            names.insert(name);
        }

        const FileWrite written = writeWholeFile((folder / "a.zrp").string(), "new", WriteRule::neverReplace);

        if (taken < mostNumberedNames) {
            const std::string last = "a-" + std::to_string(mostNumberedNames) + ".zrp";
            EXPECT_EQ(written.fault, 0);
            EXPECT_EQ(written.path, (folder / last).string());
            names.insert(last);
        } else {
            EXPECT_EQ(written.fault, everyNameTaken);
            EXPECT_EQ(written.path, "");
        }
        EXPECT_EQ(namesIn(folder.path()), names);
    }
}

} // namespace
