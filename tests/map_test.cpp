// Tests of the tile map: loading level files, the cell queries and item regrowth.
#include "map/tilemap.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Layer = std::vector<uint16_t>;

// The three layers of a level in cell-index order, as a file holds them.
struct Layers {
    // Round brackets give mapCells zeros; braces would make a vector holding the one value
    // mapCells.
    Layer wall = Layer(mapCells);
    Layer item = Layer(mapCells);
    Layer attribute = Layer(mapCells);
};

// Every cell of every layer gets its own code above 255, so a misplaced word or swapped bytes show.
Layers patterned(uint16_t base) {
    Layers layers;
    for (int i = 0; i < mapCells; ++i) {
        // With base 0x100 the walls run from 0x100 to 0x3ff, the items from 0x1100 and the
        // attributes from 0x2100, so no code occurs twice. A base of 0x4000 gives a second level
        // that shares no code with the first.
        layers.wall[i] = static_cast<uint16_t>(base + i);
        layers.item[i] = static_cast<uint16_t>(base + 0x1000 + i);
        layers.attribute[i] = static_cast<uint16_t>(base + 0x2000 + i);
    }
    return layers;
}

std::vector<unsigned char> fileBytes(const Layers& layers) {
    std::vector<unsigned char> bytes;
    // The order fixes the offsets the tests rely on: 768 cells of two bytes put the walls at byte
    // 0, the items at 1536, the attributes at 3072 and the end at 4608.
    for (const Layer* layer : {&layers.wall, &layers.item, &layers.attribute}) {
        for (uint16_t code : *layer) {
            // Low byte first whatever the host's byte order, so 0x0102 is stored as 02 01.
            bytes.push_back(static_cast<unsigned char>(code & 0xff));
            bytes.push_back(static_cast<unsigned char>(code >> 8));
        }
    }
    return bytes;
}

Layer loaded(const uint16_t* layer) {
    // A copy as a vector lets one EXPECT_EQ compare the whole layer and print the contents when it
    // differs.
    return Layer(layer, layer + mapCells);
}

std::vector<int16_t> loadedTimers() {
    return std::vector<int16_t>(tileMap.regrowTimer, tileMap.regrowTimer + mapCells);
}

void setAllTimers(int16_t value) {
    for (int16_t& timer : tileMap.regrowTimer) {
        timer = value;
    }
}

// Runs loadMap in a child process that has given up root, whose override would open any file for
// writing and so hide a read-write open. Exit code 0 loaded, 1 failed, 2 could not drop root.
int loadUnprivileged(const std::string& path) {
    // The child loads into its own copy of tileMap, so the parent's map does not change and just
    // the exit code comes back.
    const pid_t pid = fork();
    if (pid == 0) {
        // Groups go first and the user id last, because a process that has given up root may no
        // longer change its groups. A process that is not root skips all three calls.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        // _exit ends the child without running the exit handlers or flushing the output buffers it
        // inherited from the test program.
        _exit(loadMap(path.c_str()) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which is none of the three exit codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each test starts from the state before the first load: every layer and timer zero.
class MapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tileMap = TileMap{};
        // mkdtemp replaces the six X characters in place, so it needs a writable string. The
        // folder it makes is new for each test.
        std::string pattern = (fs::temp_directory_path() / "zarbo-map-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }

    void TearDown() override {
        // One test takes write permission from the folder, and without it the files inside could
        // not be removed. Adding the owner's rights leaves the other bits alone.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    std::string writeFile(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = (dir / name).string();
        // The stream is a temporary, closed at the end of the statement, so the bytes are written
        // out before the path is returned. An existing file of that name is replaced.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    fs::path dir;
};

// The writer the level editor saves with gives the file the game reads: the same codes in every layer,
// the same bytes as a file laid out by hand, and what lay past the layers kept after them.
TEST_F(MapTest, AWrittenLevelIsTheFileTheGameLoads) {
    const Layers level = patterned(0x100);
    MapLayers layers{};
    std::copy(level.wall.begin(), level.wall.end(), layers.wall);
    std::copy(level.item.begin(), level.item.end(), layers.item);
    std::copy(level.attribute.begin(), level.attribute.end(), layers.attribute);
    const std::string path = (dir / "written.map").string();
    ASSERT_EQ(writeMapFile(path, layers, "tail").fault, 0);
    std::vector<unsigned char> expected = fileBytes(level);
    // The four extra bytes make the file 4612 bytes long, and the load below must succeed in spite
    // of them.
    expected.insert(expected.end(), {'t', 'a', 'i', 'l'});
    std::ifstream file(path, std::ios::binary);
    // The empty braces make the end-of-file iterator, so the whole file is read for the
    // comparison.
    EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {}), expected);
    ASSERT_TRUE(loadMap(path.c_str()));
    EXPECT_EQ(loaded(tileMap.wall), level.wall);
    EXPECT_EQ(loaded(tileMap.item), level.item);
    EXPECT_EQ(loaded(tileMap.attribute), level.attribute);
}

TEST_F(MapTest, FileSizeDecidesWhetherALevelLoads) {
    // Each layer's read must deliver at least one whole word; the attribute layer starts at byte 3072.
    const struct {
        size_t size;
        bool loads;
    } cases[] = {{0, false},   {1, false},   {1536, false}, {3072, false}, {3073, false},  {3074, true},
                 {3075, true}, {4607, true}, {4608, true},  {6000, true},  {1000000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::vector<unsigned char> bytes = fileBytes(patterned(0x100));
        // Cuts the 4608 bytes short or pads them with 0xee. At 3073 the attribute layer has half a
        // word and the load fails; at 3074 it has one word and the load succeeds.
        bytes.resize(c.size, 0xee);
        EXPECT_EQ(loadMap(writeFile("level.map", bytes).c_str()), c.loads);
    }
}

TEST_F(MapTest, FullFileFillsEveryLayerAndClearsTheTimers) {
    const Layers level = patterned(0x100);
    for (size_t extra : {0, 1, 2, 700}) {
        SCOPED_TRACE(extra);
        // Without this the codes loaded in the previous round would still be there, and a load
        // that stored nothing would pass.
        tileMap = TileMap{};
        // A nonzero value, so that the clearing can be seen.
        setAllTimers(7);
        std::vector<unsigned char> bytes = fileBytes(level);
        bytes.insert(bytes.end(), extra, 0xee); // bytes past the attribute layer are ignored
        ASSERT_TRUE(loadMap(writeFile("level.map", bytes).c_str()));
        EXPECT_EQ(loaded(tileMap.wall), level.wall);
        EXPECT_EQ(loaded(tileMap.item), level.item);
        EXPECT_EQ(loaded(tileMap.attribute), level.attribute);
        EXPECT_EQ(loadedTimers(), std::vector<int16_t>(mapCells, 0));
    }
}

TEST_F(MapTest, ShortFileKeepsThePreviousAttributesBeyondItsEnd) {
    const Layers first = patterned(0x100);
    const Layers second = patterned(0x4000);
    ASSERT_TRUE(loadMap(writeFile("first.map", fileBytes(first)).c_str()));

    std::vector<unsigned char> bytes = fileBytes(second);
    // 3082 bytes in all: both earlier layers whole, then attributes 0 to 4.
    bytes.resize(3072 + 2 * 5); // five attribute words
    ASSERT_TRUE(loadMap(writeFile("second.map", bytes).c_str()));

    Layer attributes = first.attribute;
    // The expected layer is five codes of the second level followed by 763 of the first. A short
    // file therefore leaves a mixture, not zeros.
    std::copy(second.attribute.begin(), second.attribute.begin() + 5, attributes.begin());
    EXPECT_EQ(loaded(tileMap.wall), second.wall);
    EXPECT_EQ(loaded(tileMap.item), second.item);
    EXPECT_EQ(loaded(tileMap.attribute), attributes);
}

TEST_F(MapTest, FailedLoadKeepsWhatWasReadAndTheTimers) {
    const Layers first = patterned(0x100);
    const Layers second = patterned(0x4000);
    ASSERT_TRUE(loadMap(writeFile("first.map", fileBytes(first)).c_str()));
    // Set after the first load, since a successful load clears the timers.
    setAllTimers(5);

    std::vector<unsigned char> bytes = fileBytes(second);
    // One byte into the attribute layer, so the walls and items are complete but no attribute word
    // is.
    bytes.resize(3073);
    EXPECT_FALSE(loadMap(writeFile("second.map", bytes).c_str()));
    // A failed load is not undone: the new walls and items are already in the map beside the old
    // attributes. A caller that carries on after a failure has parts of two levels.
    EXPECT_EQ(loaded(tileMap.wall), second.wall);
    EXPECT_EQ(loaded(tileMap.item), second.item);
    EXPECT_EQ(loaded(tileMap.attribute), first.attribute);
    // The timers are cleared on success alone.
    EXPECT_EQ(loadedTimers(), std::vector<int16_t>(mapCells, 5));
}

TEST_F(MapTest, MissingFileFolderFifoOrDeviceFailsAndChangesNothing) {
    fs::create_directory(dir / "folder.map");
    ASSERT_EQ(mkfifo((dir / "fifo.map").c_str(), 0600), 0);
    // This device yields zeros without end, so a loader that went by the amount of data it can
    // read would accept it.
    fs::create_symlink("/dev/zero", dir / "device.map");
    for (const char* name : {"absent.map", "folder.map", "fifo.map", "device.map"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        // In a child with a time limit: opening a FIFO for reading could wait for a writer for ever.
        const int outcome = exitCodeWithin(10, [&] {
            // Set in the child, so the parent's map stays as SetUp left it for the next name.
            setAllTimers(5);
            if (loadMap(path.c_str()))
                return 1;
            const bool untouched = loaded(tileMap.wall) == Layer(mapCells, 0) &&
                                   loadedTimers() == std::vector<int16_t>(mapCells, 5);
            return untouched ? 0 : 2;
        });
        EXPECT_EQ(outcome, 0) << "1: it loaded, 2: it changed the map, -1: it hung or crashed";
    }
}

TEST_F(MapTest, AHugeFileIsReadOnlyAsFarAsTheThreeLayers) {
    ASSERT_TRUE(loadMap(writeFile("first.map", fileBytes(patterned(0x100))).c_str()));
    Layers level;
    // The very last word of the three layers, at byte 4606, is the only nonzero one. The first
    // level had other codes throughout, so a read that stops early leaves some of them behind.
    level.attribute[mapCells - 1] = 0x0102;
    const std::string path = writeFile("huge.map", fileBytes(level));
    // The shift is done in a 64-bit type because 2 to the power 33 does not fit an int. The size
    // does not fit 32 bits either.
    fs::resize_file(path, std::uintmax_t{1} << 33); // sparse: 8 GiB, almost all of it zeros
    ASSERT_TRUE(loadMap(path.c_str()));
    EXPECT_EQ(loaded(tileMap.attribute), level.attribute);
}

TEST_F(MapTest, ReadOnlyLevelInReadOnlyFolderLoads) {
    const Layers level = patterned(0x100);
    const std::string path = writeFile("level.map", fileBytes(level));
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // mkdtemp opens the folder to its owner alone. The child may run under another user id and
    // needs the execute bit for others to reach the file.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    // This load runs with the rights of the test itself, which may be root's; the child below
    // repeats it without them.
    ASSERT_TRUE(loadMap(path.c_str()));
    EXPECT_EQ(loaded(tileMap.attribute), level.attribute);

    const int child = loadUnprivileged(path);
    if (child == 2) {
        GTEST_SKIP() << "cannot give up root here, so opening for writing would not be refused";
    }
    EXPECT_EQ(child, 0) << "an unprivileged process could not load a read-only level";
}

// Draws cells from text starting at (column, row): '#' wall 1, 'W' wall 300, 'L' ladder, 'c' crusher
// marker, 's' crusher shaft, 'h' health, 'g' gun, 'x' an item code with no meaning, '.' empty.
void drawCells(int column, int row, const std::string& text) {
    for (char ch : text) {
        // The column moves on with each character and the row never does, so the text must end by
        // column 31.
        const int cell = row * mapColumns + column++;
        // Each character sets both layers, so drawing a ladder also removes a wall that was there.
        tileMap.wall[cell] = ch == '#' ? 1 : ch == 'W' ? 300 : 0;
        tileMap.item[cell] = ch == 'L'   ? itemLadder
                             : ch == 'c' ? itemCrusherMarker
                             : ch == 's' ? itemCrusherShaft
                             : ch == 'h' ? itemHealth
                             : ch == 'g' ? itemGun
                             : ch == 'x' ? 7
                                         : 0;
    }
}

TEST_F(MapTest, PassableFollowsTheCellUnderThePixel) {
    // Columns 0 to 8 of the top row. A cell is 20 pixels wide, so x = 90 is column 4, the crusher
    // marker.
    drawCells(0, 0, "#W.Lcshgx");
    drawCells(0, 23, "#.");
    drawCells(31, 23, "#");
    // The map begins at y = 20, so y = 499 gives (499 - 20) / 20 = row 23, and y = 500 is below
    // it. Points below the map are open even when x is outside, so the height has to be judged
    // before the sides. Dividing -19 by 20 gives column 0, so a negative x has to be refused by
    // itself.
    const struct {
        int x, y;
        bool passable;
        const char* what;
    } cases[] = {
        {50, 19, false, "status strip above an open cell"},
        {50, 0, false, "top of the screen"},
        {50, -30, false, "above the screen"},
        {50, 20, true, "first map row, open cell"},
        {10, 30, false, "wall code 1"},
        {30, 30, false, "wall code 300"},
        {70, 30, true, "ladder"},
        {90, 30, false, "crusher marker"},
        {80, 39, false, "last pixel row of the crusher marker"},
        {80, 40, true, "the open cell below the crusher marker"},
        {110, 30, false, "crusher shaft"},
        {130, 30, true, "health pickup"},
        {150, 30, true, "gun pickup"},
        {170, 30, true, "item code without a meaning"},
        {-1, 100, false, "left of an open cell"},
        {-19, 100, false, "left of the map, still column 0 by truncation"},
        {-1, 499, false, "left of the bottom row"},
        {640, 100, false, "right of the map"},
        {639, 100, true, "last column, open"},
        {10, 499, false, "bottom row, wall"},
        {30, 499, true, "bottom row, open"},
        {639, 499, false, "bottom row, wall in the last column"},
        {320, 500, true, "just below the map"},
        {-1, 500, true, "below the map, left of it"},
        {700, 600, true, "below the map, right of it"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPassable(c.x, c.y), c.passable) << c.what << " (" << c.x << ", " << c.y << ")";
    }
    // The codes on either side of the crusher's two are open.
    for (const int code : {itemCrusherMarker - 1, itemCrusherShaft + 1}) {
        tileMap.item[5 * mapColumns + 7] = static_cast<uint16_t>(code);
        // Three pixels into the cell: (143, 123) gives column 143 / 20 = 7 and row (123 - 20) / 20
        // = 5.
        EXPECT_TRUE(isPassable(7 * cellSize + 3, statusHeight + 5 * cellSize + 3)) << "item code " << code;
    }
}

TEST_F(MapTest, CellQueriesReadByRowAndColumnAndAnswerZeroOutsideTheGrid) {
    // Nonzero everywhere, so a query that strays into a neighbouring layer or cell gives itself away.
    for (int i = 0; i < mapCells; ++i) {
        tileMap.wall[i] = 1;
        tileMap.item[i] = static_cast<uint16_t>(1000 + i);
        tileMap.attribute[i] = static_cast<uint16_t>(5000 + i);
        tileMap.regrowTimer[i] = 9;
    }
    // The four corners and one inner cell, where column and row differ so that swapping them
    // shows: (5, 7) is index 229, giving item 1229 and attribute 5229.
    const struct { int column, row; } inside[] = {{0, 0}, {31, 0}, {0, 23}, {31, 23}, {5, 7}};
    for (const auto& c : inside) {
        EXPECT_EQ(itemAt(c.column, c.row), 1000 + c.row * 32 + c.column) << c.column << ", " << c.row;
        EXPECT_EQ(attributeAt(c.column, c.row), 5000 + c.row * 32 + c.column) << c.column << ", " << c.row;
    }
    // Checking the finished index would not be enough: (32, 0) gives index 32, which is the cell
    // (0, 1), and (-1, 23) gives 735. Column and row each need their own bounds.
    const struct { int column, row; } outside[] = {{32, 0}, {0, 24}, {-1, 0}, {0, -1}, {31, 24}, {-1, 23}};
    for (const auto& c : outside) {
        EXPECT_EQ(itemAt(c.column, c.row), 0) << c.column << ", " << c.row;
        EXPECT_EQ(attributeAt(c.column, c.row), 0) << c.column << ", " << c.row;
    }
}

TEST_F(MapTest, SetItemStoresSixteenBitsAndArmsOnlySourceCells) {
    // A value that differs both from zero and from the 20 of an armed timer, so an untouched timer
    // can be told apart.
    setAllTimers(5);
    for (int column = 0; column <= 20; ++column) {
        tileMap.attribute[column] = static_cast<uint16_t>(column);
        tileMap.item[column] = 30;
        setItem(column, 0, 0);
        // Sources are attributes 9 to 16, both ends included; the loop runs past them on both
        // sides.
        const bool source = column >= 9 && column <= 16;
        EXPECT_EQ(itemAt(column, 0), 0) << "attribute " << column;
        EXPECT_EQ(tileMap.regrowTimer[column], source ? 20 : 5) << "attribute " << column;
    }
    setItem(3, 2, -1);
    EXPECT_EQ(itemAt(3, 2), 65535);
    // Values wrap modulo 65536, so 70000 is stored as 4464 and -1 as 65535.
    setItem(3, 2, 70000);
    EXPECT_EQ(itemAt(3, 2), 70000 - 65536);
}

// A gun source (attribute 12) at (7, 3) holding its gun, as a level would have it after loading.
class MapRegrowthTest : public MapTest {
  protected:
    void SetUp() override {
        // The base SetUp must come first, because it resets the whole map and would wipe the
        // source set below.
        MapTest::SetUp();
        tileMap.attribute[cell] = 12;
        tileMap.item[cell] = itemGun;
    }

    void passes(int count) {
        for (int i = 0; i < count; ++i) {
            regrowItems();
        }
    }

    static constexpr int column = 7, row = 3, cell = row * mapColumns + column;
};

TEST_F(MapRegrowthTest, TakenItemReturnsOnTheTwentySecondPass) {
    // Taking the item arms the timer at 20. Twenty passes bring it to 0, the next to -1, and the
    // one after that fills the cell.
    setItem(column, row, 0);
    for (int pass = 1; pass <= 21; ++pass) {
        regrowItems();
        ASSERT_EQ(itemAt(column, row), 0) << "pass " << pass;
    }
    EXPECT_EQ(tileMap.regrowTimer[cell], -1);
    regrowItems();
    EXPECT_EQ(itemAt(column, row), itemGun);
    // The timer rests at -1 once the item is back, so it does not start again until setItem is
    // called on the cell.
    EXPECT_EQ(tileMap.regrowTimer[cell], -1);
}

TEST_F(MapRegrowthTest, CellFilledMeanwhileGrowsNothingUntilEmptyAgain) {
    setItem(column, row, 0);
    passes(10);
    setItem(column, row, itemCrusherShaft);
    // The ten passes had brought the timer down to 10. Storing an item in a source cell arms it
    // again just as clearing the cell does.
    EXPECT_EQ(tileMap.regrowTimer[cell], 20);
    // Long enough for the countdown to run out, yet the item standing in the cell is not
    // overwritten.
    passes(40);
    EXPECT_EQ(itemAt(column, row), itemCrusherShaft);

    setItem(column, row, 0); // clearing rearms the countdown too
    EXPECT_EQ(tileMap.regrowTimer[cell], 20);
    passes(21);
    EXPECT_EQ(itemAt(column, row), 0);
    passes(1);
    EXPECT_EQ(itemAt(column, row), itemGun);
}

TEST_F(MapTest, SourcesOfAFreshLevelFillOnTheSecondPassOrKeepTheirItem) {
    // Row 0 holds attributes 0..20 over empty cells, row 1 the same attributes over ladders.
    Layers level;
    // Attributes on both sides of the source range, so the cells that must stay empty are checked
    // along with those that fill.
    for (int column = 0; column <= 20; ++column) {
        level.attribute[column] = static_cast<uint16_t>(column);
        level.attribute[mapColumns + column] = static_cast<uint16_t>(column);
        level.item[mapColumns + column] = itemLadder;
    }
    setAllTimers(20); // left over from a previous level; loading clears them
    ASSERT_TRUE(loadMap(writeFile("level.map", fileBytes(level)).c_str()));

    // A load leaves the timers at 0, so the first pass brings a source to -1 without filling it.
    regrowItems();
    for (int column = 0; column <= 20; ++column) {
        EXPECT_EQ(itemAt(column, 0), 0) << "attribute " << column;
    }
    regrowItems();
    for (int column = 0; column <= 20; ++column) {
        const bool source = column >= 9 && column <= 16;
        // The item grown is the attribute plus 16: attribute 9 gives 25, and 16 gives 32.
        EXPECT_EQ(itemAt(column, 0), source ? column + 16 : 0) << "attribute " << column;
        // The timers of cells that are not sources stay at 0, so the passes do not count them
        // down.
        EXPECT_EQ(tileMap.regrowTimer[column], source ? -1 : 0) << "attribute " << column;
        // Sources that already hold something keep it.
        EXPECT_EQ(itemAt(column, 1), itemLadder) << "attribute " << column;
    }
}

} // namespace
