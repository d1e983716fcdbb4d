// ./Zarbo --check-level FILE as the level editor runs it: the lines it prints for a level, and a clear
// reason with status 1, never a crash, for a file that is no level.
#include "map/tilemap.h"
#include "test_support.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Answer {
    int status; // -1 when the game was killed or had to be stopped
    std::string output;
    std::string errors;
};

std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The game run in `folder` with no display and no sound driver named: the check must need neither.
Answer checkLevel(const ScratchFolder& folder, const std::string& path) {
    const std::string out = (folder / "stdout.txt").string();
    const std::string err = (folder / "stderr.txt").string();
    const int status = exitCodeWithin(30, [&] {
        if (chdir(folder.path().c_str()) != 0 || !freopen(out.c_str(), "w", stdout) ||
            !freopen(err.c_str(), "w", stderr))
            return 99;
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        execl(ZARBO_EXE, "Zarbo", "--check-level", path.c_str(), static_cast<char*>(nullptr));
        return 98;
    });
    return {status, contents(out), contents(err)};
}

// A game folder holding the shipped tile sheets.
void addSheets(const ScratchFolder& folder) {
    fs::create_directories(folder / "gfx");
    for (const char* sheet : {"walls.png", "items.png"})
        fs::copy_file(fs::path(GAME_DIR) / "gfx" / sheet, folder / "gfx" / sheet);
}

TEST(LevelCheckCommandTest, AFileThatIsNoLevelIsNamedWithStatusOne) {
    const std::string level = contents(fs::path(GAME_DIR) / "maps" / "castle.map");
    ASSERT_EQ(level.size(), static_cast<size_t>(mapFileBytes));
    struct Case {
        const char* what;
        const char* name;
        std::string errors; // after "Zarbo: NAME is not a level file: "
    };
    const Case cases[] = {
        {"missing", "missing.map", "it cannot be opened (a level file holds 4608 bytes)\n"},
        {"empty", "empty.map", "it holds 0 bytes, and a level file 4608\n"},
        {"a byte short", "short.map", "it holds 4607 bytes, and a level file 4608\n"},
        {"a byte long", "long.map", "the file is too big (a level file holds 4608 bytes)\n"},
        {"a folder", "folder.map", "it is not a regular file (a level file holds 4608 bytes)\n"},
        {"a FIFO nobody writes", "fifo.map", "it is not a regular file (a level file holds 4608 bytes)\n"},
        {"a text", "notes.txt", "it holds 24 bytes, and a level file 4608\n"},
    };
    ScratchFolder folder;
    addSheets(folder);
    folder.write("empty.map", "");
    folder.write("short.map", level.substr(0, mapFileBytes - 1));
    folder.write("long.map", level + "x");
    fs::create_directories(folder / "folder.map");
    ASSERT_EQ(mkfifo((folder / "fifo.map").c_str(), 0600), 0);
    folder.write("notes.txt", "this is not a level file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = checkLevel(folder, c.name);
        EXPECT_EQ(answer.status, 1);
        EXPECT_EQ(answer.output, "");
        EXPECT_EQ(answer.errors, "Zarbo: " + std::string(c.name) + " is not a level file: " + c.errors);
    }
    // A level, but no sheets to check its codes against.
    ScratchFolder bare;
    bare.write("castle.map", level);
    const Answer noSheets = checkLevel(bare, "castle.map");
    EXPECT_EQ(noSheets.status, 1);
    EXPECT_EQ(noSheets.output, "");
    EXPECT_EQ(noSheets.errors,
              "Zarbo: the tile sheets gfx/walls.png and gfx/items.png cannot be read here\n");
}

// Every line is one the editor reads: the header, problems, reached cells on the map, the end.
void expectWellFormed(const std::string& output) {
    EXPECT_EQ(output.rfind("zarbo-level-check 1\n", 0), 0u) << output;
    ASSERT_GE(output.size(), 4u);
    EXPECT_EQ(output.substr(output.size() - 4), "end\n");
}

TEST(LevelCheckCommandTest, PrintsTheProblemsAndTheReachedCellsOfALevel) {
    ScratchFolder folder;
    addSheets(folder);
    // A gun on a shelf no jump reaches, and one spawn point: the rule's error, then the reach check's,
    // then the closed room's cells, each a line.
    std::vector<std::string> rows = rowsFrom(4, {"     u", "    ###", "", "", "", "", "", "", "", "", "", "",
                                                 "", "", "  #########", "  #.s...u#", "  #########"});
    folder.write("shelf.map", textLevelFile(rows));
    clearWorld();
    const Answer answer = checkLevel(folder, "shelf.map");
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.errors, "");
    EXPECT_EQ(answer.output, "zarbo-level-check 1\n"
                             "error - - the level needs at least 2 spawn points and has 1\n"
                             "error 5 4 no fighter can reach this item\n"
                             "reach 3 19\nreach 4 19\nreach 5 19\nreach 6 19\nreach 7 19\nreach 8 19\n"
                             "end\n");

    // Bytes of no level at all, checked all the same: errors, never a crash.
    std::mt19937 draw(29);
    std::string garbage(mapFileBytes, '\0');
    for (char& byte : garbage)
        byte = static_cast<char>(draw());
    folder.write("garbage.map", garbage);
    const Answer checked = checkLevel(folder, "garbage.map");
    EXPECT_EQ(checked.status, 0);
    expectWellFormed(checked.output);
    EXPECT_NE(checked.output.find("\nerror 0 0 wall code "), std::string::npos);

    // A shipped level: nothing wrong, and the cells the fighters get to.
    fs::copy_file(fs::path(GAME_DIR) / "maps" / "castle.map", folder / "castle.map");
    const Answer castle = checkLevel(folder, "castle.map");
    EXPECT_EQ(castle.status, 0);
    expectWellFormed(castle.output);
    EXPECT_EQ(castle.output.find("error"), std::string::npos);
    EXPECT_EQ(castle.output.find("warning"), std::string::npos);
    EXPECT_NE(castle.output.find("\nreach "), std::string::npos);
}

} // namespace
