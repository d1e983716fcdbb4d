// Reading settings.ini: a table of file texts and the record each one gives.
#include "files/settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Runs each row of a table through parseSettings and compares the record that comes back field by
// field. A row pairs the text of a settings file with the values it must give and a label that is
// printed when one differs. Rows are filled by position, so the order of the members here is part
// of the table: in the second row 1, 2, 7, 30 are image1, image2, killLimit and fps.
struct Expected {
    std::string name1, name2, levelPath;
    int image1, image2, killLimit, fps, soundsOn, windowed, language;
};

struct Case {
    const char* what;
    // A std::string rather than a character pointer, because the garbage row holds NUL bytes: its
    // text begins with one, and a C string would end there.
    std::string text;
    Expected expected;
};

// Every byte value but the letters, so no key can form: NULs, control bytes, lone CRs, high bytes.
std::string binaryGarbage() {
    std::string bytes;
    // One round adds 203 bytes, the 256 values less 52 letters and the line feed, so three rounds
    // make 609. Without a line feed the garbage stays one line, and the row that uses it can put
    // FPS 45 on a line of its own between two copies.
    for (int round = 0; round < 3; ++round)
        for (int byte = 0; byte < 256; ++byte)
            if (!std::isalpha(byte) && byte != '\n')
                bytes += static_cast<char>(byte);
    return bytes;
}

// Must stay above the table: objects in one file are initialised in the order of their
// definitions, and a row copies this string.
const std::string garbage = binaryGarbage();

// 11 + 120 + 8 + 80 + 10 = 229 bytes, under the 255 that the path field keeps, so it must come
// back whole.
const std::string longPath =
    "/home/hrac/" + std::string(120, 'x') + "/levely/" + std::string(80, 'y') + "/arena.map";

// A value is looked for at the key's length plus one, counted from the start of the line, wherever
// the key stands. In "Sounds 1 Windowed 1" the value of Windowed would be at offset 9, which is
// the W, so windowed stays 0; in "xxName2 Bob" offset 6 is the 2, so the name is "2". A field that
// no line sets shows its default: picture 1, frame rate 60, the rest empty or 0.
const Case cases[] = {
    {"the launcher's file, CR LF line ends",
     "Name1 Koloredina\r\nImage1 1\r\nName2 Dravenka\r\nImage2 3\r\nLevel C:\\hry\\zarbo\\maps\\arena.map\r\n"
     "Zarbo 50\r\nFPS 60\r\nSounds 1\r\nWindowed 0\r\nLanguage 0\r\n",
     {"Koloredina", "Dravenka", "C:\\hry\\zarbo\\maps\\arena.map", 1, 3, 50, 60, 1, 0, 0}},
    {"plain LF line ends read the same",
     "Name1 Ann\nImage2 2\nLevel maps/a.map\nZarbo 7\nFPS 30\nSounds 0\nWindowed 1\nLanguage 1\n",
     {"Ann", "", "maps/a.map", 1, 2, 7, 30, 0, 1, 1}},
    {"no keys at all: empty names, pictures brought to 1, pacing at 60",
     "",
     {"", "", "", 1, 1, 0, 60, 0, 0, 0}},
    {"a name is its first word, cut to 29 bytes",
     "Name1 Pepa z Depa\nName2 " + std::string(40, 'n') + "\n",
     {"Pepa", std::string(29, 'n'), "", 1, 1, 0, 60, 0, 0, 0}},
    {"a no-break space (as the launcher writes a name's spaces) joins words",
     "Name1 Jan\xA0Nov\xE1k\n",
     {"Jan\xA0Nov\xE1k", "", "", 1, 1, 0, 60, 0, 0, 0}},
    {"an empty name keeps the earlier one; later lines override",
     "Name1 Ann\r\nName1 \r\nFPS 30\r\nFPS 45\r\n",
     {"Ann", "", "", 1, 1, 0, 45, 0, 0, 0}},
    {"the level line loses its last character even without a line end",
     "Level maps/a.map",
     {"", "", "maps/a.ma", 1, 1, 0, 60, 0, 0, 0}},
    {"white space is skipped before numbers but kept before a path",
     "Sounds  1\nLevel  x.map\n",
     {"", "", " x.map", 1, 1, 0, 60, 1, 0, 0}},
    {"keys count anywhere in a line, values are read at the key's fixed offset",
     "Sounds 1 Windowed 1\nxxName2 Bob\n",
     {"", "2", "", 1, 1, 0, 60, 1, 0, 0}},
    {"a stray key inside a path sets its field from the path; later lines win",
     "Name1 Ann\nLevel /hry/Name1 x/Zarbo 9/a.map\nZarbo 20\n",
     {"/hry/Name1", "", "/hry/Name1 x/Zarbo 9/a.map", 1, 1, 20, 60, 0, 0, 0}},
    {"a long level line gives the whole path",
     "Name1 Ann\r\nLevel " + longPath + "\r\nFPS 50\r\n",
     {"Ann", "", longPath, 1, 1, 0, 50, 0, 0, 0}},
    {"a path longer than the field is cut to 255 bytes",
     "Level " + std::string(300, 'p') + "\n",
     {"", "", std::string(255, 'p'), 1, 1, 0, 60, 0, 0, 0}},
    {"values outside what the launcher writes",
     "Image1 0\nImage2 7\nFPS 0\nLanguage 2\nZarbo -3\n",
     {"", "", "", 1, 3, -3, 60, 0, 0, 2}},
    {"negative frame rate and picture", "Image1 -2\nFPS -5\n", {"", "", "", 1, 1, 0, 60, 0, 0, 0}},
    {"the slowest frame rate and the last picture are kept",
     "FPS 1\nImage1 3\nImage2 1\n",
     {"", "", "", 3, 1, 0, 1, 0, 0, 0}},
    {"a value that does not read keeps the field",
     "FPS 30\nFPS abc\nSounds x\n",
     {"", "", "", 1, 1, 0, 30, 0, 0, 0}},
    {"a frame rate past 1001 paces as 1001 does, far pictures are brought into range",
     "FPS 100000\nImage1 99\nImage2 0\n",
     {"", "", "", 3, 1, 0, 1001, 0, 0, 0}},
    {"the fastest frame rate is kept", "FPS 1001\n", {"", "", "", 1, 1, 0, 1001, 0, 0, 0}},
    {"a frame rate that would overflow a product", "FPS 1073741824\n", {"", "", "", 1, 1, 0, 1001, 0, 0, 0}},
    {"binary garbage without keys changes nothing; a key line after it still counts",
     garbage + "\nFPS 45\n" + garbage,
     {"", "", "", 1, 1, 0, 45, 0, 0, 0}},
    {"lines of a megabyte: names and path cut, a key after them still counts",
     "Name1 " + std::string(1 << 20, 'n') + "\nLevel " + std::string(1 << 20, 'p') + "\n" +
         std::string(1 << 20, ' ') + "\nZarbo 9\n",
     {std::string(29, 'n'), "", std::string(255, 'p'), 1, 1, 9, 60, 0, 0, 0}},
    {"only some keys: the others keep their defaults",
     "Name2 Eva\r\nZarbo 12\r\nWindowed 1\r\n",
     {"", "Eva", "", 1, 1, 12, 60, 0, 1, 0}},
};

// The checks are EXPECT rather than ASSERT, so a wrong field does not hide later fields or rows.
TEST(SettingsTest, FileTextsGiveTheseRecords) {
    for (const Case& c : cases) {
        const Settings s = parseSettings(c.text);
        const Expected& e = c.expected;
        // The text fields are character arrays; with a std::string on the other side the
        // comparison is by content, not by address.
        EXPECT_EQ(s.name1, e.name1) << c.what;
        EXPECT_EQ(s.name2, e.name2) << c.what;
        EXPECT_EQ(s.levelPath, e.levelPath) << c.what;
        EXPECT_EQ(s.image1, e.image1) << c.what;
        EXPECT_EQ(s.image2, e.image2) << c.what;
        EXPECT_EQ(s.killLimit, e.killLimit) << c.what;
        EXPECT_EQ(s.fps, e.fps) << c.what;
        EXPECT_EQ(s.soundsOn, e.soundsOn) << c.what;
        EXPECT_EQ(s.windowed, e.windowed) << c.what;
        EXPECT_EQ(s.language, e.language) << c.what;
    }
}

} // namespace
