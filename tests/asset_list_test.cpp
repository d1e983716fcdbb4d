// The asset list: which lines fill which slots, and the messages for what is missing.
#include "platform/assets.h"

#include "files/asset_list.h"

#include "files/settings.h"
#include "test_support.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

class AssetListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        openTestScreen();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_U8, 1, 1024), 0) << Mix_GetError();
        SDL_Surface* picture = makeIndexedImage(4, 4, [](int, int) { return 3; });
        SDL_SaveBMP(picture, (folder / "a.bmp").c_str());
        SDL_FreeSurface(picture);
        folder.write("s.wav", silentWav());
        settings = Settings{};
        settings.soundsOn = 1;
    }
    void TearDown() override {
        freeLoadedAssets();
        Mix_CloseAudio();
    }
    // Loads `list` as seznam.dat and returns what went to the standard error stream.
    std::string load(const std::string& list) {
        folder.write("seznam.dat", list);
        CurrentDirectory here(folder.path());
        testing::internal::CaptureStderr();
        loadAssets();
        return testing::internal::GetCapturedStderr();
    }
    // The numbers of the filled slots of a table, as "0 3 ".
    template <typename Slot> static std::string filled(Slot* const* table, int count) {
        std::string numbers;
        for (int slot = 0; slot < count; ++slot)
            if (table[slot])
                numbers += std::to_string(slot) + " ";
        return numbers;
    }
    static std::string filledImageSlots() { return filled(images, displaySlot); }
    static std::string filledSoundSlots() { return filled(sounds, soundSlotCount); }
    ScratchFolder folder;
};

TEST_F(AssetListTest, SectionsAndReservedSlots) {
    struct Case {
        const char* what;
        std::string list;
        int soundsOn;
        std::string images, sounds;
    } cases[] = {
        {"no section mark loads nothing", "a.bmp 0\na.bmp 1\n", 1, "", ""},
        {"one mark loads images to the end", "comment\n#\na.bmp 0\na.bmp 1\n", 1, "0 1 ", ""},
        {"empty and space lines keep their slot", "#\na.bmp 0\n\n a.bmp 0\na.bmp\n#\ns.wav\n\ns.wav\n", 1,
         "0 3 ", "0 2 "},
        {"CR LF lines read like LF lines", "#\r\na.bmp 1\r\n\r\na.bmp 2\r\n#\r\ns.wav\r\n", 1, "0 2 ", "0 "},
        {"sounds off skips everything after the images", "#\na.bmp 0\n#\nmissing.wav\n#\nx\n", 0, "0 ", ""},
        {"what follows the sound section is ignored", "#\n#\ns.wav\n#\ns.wav\n", 1, "", "0 "},
    };
    for (const Case& c : cases) {
        freeLoadedAssets();
        settings.soundsOn = c.soundsOn;
        const std::string messages = load(c.list);
        EXPECT_EQ(filledImageSlots(), c.images) << c.what;
        EXPECT_EQ(filledSoundSlots(), c.sounds) << c.what;
        EXPECT_EQ(messages, "") << c.what;
    }
}

TEST_F(AssetListTest, MissingImageGivesTheLoaderLineThenTheSlotMessage) {
    const std::string messages = load("#\nnothere.png 1\na.bmp 0\n");
    const std::string head = "Couldn't load image nothere.png: ";
    const std::string tail = "\nobrazek nothere.png nenalezen";
    ASSERT_GE(messages.size(), head.size() + tail.size());
    EXPECT_EQ(messages.substr(0, head.size()), head);
    EXPECT_EQ(messages.substr(messages.size() - tail.size()), tail);
    EXPECT_EQ(messages.find('\n'), messages.size() - tail.size()) << "one line end only, after SDL's text";
    EXPECT_EQ(filledImageSlots(), "1 ");
}

TEST_F(AssetListTest, MissingSoundAndMissingListMessages) {
    EXPECT_EQ(load("#\n#\nnothere.wav\ns.wav\n"), "zvuk nothere.wav nenalezen");
    EXPECT_EQ(filledSoundSlots(), "1 ");

    // A folder named as a sound or as the music is missing too (the music loader used to leak on it).
    freeLoadedAssets();
    std::filesystem::create_directory(folder / "sfx");
    EXPECT_EQ(load("#\n#\nsfx\n" + std::string(15, '\n') + "sfx\n"), "zvuk sfx nenalezenzvuk sfx nenalezen");
    EXPECT_EQ(filledSoundSlots(), "");
    EXPECT_EQ(levelMusic, nullptr);

    // A list that is a folder or a device is not a file the game reads: it counts as missing.
    for (const char* kind : {"absent", "folder", "device"}) {
        SCOPED_TRACE(std::string("seznam.dat ") + kind);
        freeLoadedAssets();
        std::filesystem::remove(folder / "seznam.dat");
        if (kind == std::string("folder"))
            std::filesystem::create_directory(folder / "seznam.dat");
        if (kind == std::string("device"))
            std::filesystem::create_symlink("/dev/zero", folder / "seznam.dat");
        CurrentDirectory here(folder.path());
        testing::internal::CaptureStderr();
        loadAssets();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Nebyl nalezen seznam.dat");
        EXPECT_EQ(filledImageSlots(), "");
    }
}

TEST_F(AssetListTest, AHugeListIsReadOnlyAsFarAsTheBound) {
    folder.write("seznam.dat", "");
    std::filesystem::resize_file(folder / "seznam.dat", std::uintmax_t{1} << 33); // sparse: 8 GiB of zeros
    CurrentDirectory here(folder.path());
    testing::internal::CaptureStderr();
    loadAssets();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(filledImageSlots(), "");
}

TEST_F(AssetListTest, PicturesWithoutPixelsLoadAsMissing) {
    folder.write("wide.tga", tga32(0, 3, {}));
    folder.write("flat.tga", tga32(5, 0, {}));
    // A GIF whose one image is 0 x 0 pixels below a 2 x 2 screen: SDL_image's decoder crashed on it
    // (found by the asset-file fuzz target).
    folder.write("empty.gif",
                 std::string("GIF89a\x02\0\x02\0\x80\0\0\0\0\0\xff\xff\xff,\0\0\x25\0\0\0\0\0\0\0"
                             "\x02\x44\x01\0;",
                             35));
    const std::string messages = load("#\nwide.tga 1\nflat.tga 2\nwide.tga 0\nempty.gif 1\na.bmp 0\n");
    EXPECT_EQ(messages, "Couldn't load image wide.tga: it has no pixels\nobrazek wide.tga nenalezen"
                        "Couldn't load image flat.tga: it has no pixels\nobrazek flat.tga nenalezen"
                        "Couldn't load image wide.tga: it has no pixels\nobrazek wide.tga nenalezen"
                        "Couldn't load image empty.gif: it has no pixels\nobrazek empty.gif nenalezen");
    EXPECT_EQ(filledImageSlots(), "4 ");
}

TEST_F(AssetListTest, ColourKeyModesTakeTheKeyFromTheFirstPixelByteOrWord) {
    // A 32-bit picture: its first pixel's bytes are 18 80 40 FF (B, G, R, A). Mode 1 keys out the value
    // of the first byte alone, which as a 32-bit pixel is the dark blue 00 00 18; mode 2 keys out the
    // whole first pixel. The other pixels are an unrelated green.
    const uint32_t firstPixel = 0xFF408018, firstByteAsPixel = 0xFF000018, green = 0xFF20C040;
    folder.write("deep.tga", tga32(5, 3,
                                   {firstPixel, firstByteAsPixel, green, green, green, //
                                    green, green, green, green, green,                 //
                                    green, green, green, green, green}));
    const Uint32 white = 0xFFFF;
    struct Case {
        int mode;
        bool firstPixelShows, blueShows;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        SDL_Surface* picture = loadImage((folder / "deep.tga").c_str(), c.mode);
        ASSERT_NE(picture, nullptr);
        fillScreen(white);
        SDL_Rect at{200, 100, 0, 0};
        SDL_BlitSurface(picture, nullptr, images[displaySlot], &at);
        SDL_FreeSurface(picture);
        EXPECT_EQ(screenPixel(200, 100), c.firstPixelShows ? screenValue(0x40, 0x80, 0x18) : white);
        EXPECT_EQ(screenPixel(201, 100), c.blueShows ? screenValue(0, 0, 0x18) : white);
        EXPECT_EQ(screenPixel(204, 102), screenValue(0x20, 0xC0, 0x40));
    }
}

TEST_F(AssetListTest, LongPathsAndLongListsStayInsideTheTables) {
    const std::string deepFolder = std::string(150, 'd');
    SDL_Surface* picture = makeIndexedImage(4, 4, [](int, int) { return 3; });
    std::filesystem::create_directories(folder / deepFolder);
    SDL_SaveBMP(picture, (folder / deepFolder / "a.bmp").c_str());
    SDL_FreeSurface(picture);

    std::string list = "#\n" + deepFolder + "/a.bmp 0\n";
    for (int line = 1; line < 3000; ++line)
        list += "a.bmp 0\n";
    list += "#\n";
    for (int line = 0; line < 3000; ++line)
        list += "s.wav\n";
    EXPECT_EQ(load(list), "");
    EXPECT_NE(images[0], nullptr) << "a path longer than 31 characters is taken whole";
    EXPECT_NE(images[255], nullptr);
    EXPECT_EQ(images[displaySlot]->w, 640) << "the display slot is never overwritten";
    EXPECT_NE(sounds[17], nullptr);
}

TEST_F(AssetListTest, EverySlotWithAMissingFileIsReportedAndLeftEmpty) {
    const std::string hugePath = std::string(100000, 'h') + ".png";
    std::string list = "#\n" + hugePath + " 1\n";
    std::string expected = "obrazek " + hugePath + " nenalezen";
    for (int slot = 1; slot < displaySlot; ++slot) {
        list += "gone" + std::to_string(slot) + ".png 1\n";
        expected += "obrazek gone" + std::to_string(slot) + ".png nenalezen";
    }
    list += "#\n";
    for (int slot = 0; slot < soundSlotCount; ++slot) {
        list += "gone" + std::to_string(slot) + ".wav\n";
        expected += "zvuk gone" + std::to_string(slot) + ".wav nenalezen";
    }
    std::string messages = load(list);
    // Drop SDL_image's own line before each slot message; what it says of a missing file is its own.
    for (size_t line = messages.find("Couldn't load image "); line != std::string::npos;
         line = messages.find("Couldn't load image ", line))
        messages.erase(line, messages.find('\n', line) + 1 - line);
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(filledImageSlots(), "");
    EXPECT_EQ(filledSoundSlots(), "");
    EXPECT_EQ(levelMusic, nullptr);
    EXPECT_EQ(images[displaySlot]->w, 640);
}

TEST_F(AssetListTest, SlotSixteenIsLoadedAsTheLevelMusic) {
    std::string list = "#\n#\n";
    for (int slot = 0; slot <= 16; ++slot)
        list += "s.wav\n";
    EXPECT_EQ(load(list), "");
    EXPECT_NE(levelMusic, nullptr);
    EXPECT_EQ(sounds[16], nullptr);
    EXPECT_NE(sounds[15], nullptr);
}

// A WAV file of 8-bit mono samples at `rate`, its data chunk claiming `claimed` bytes.
std::string wav(uint32_t rate, const std::string& samples, uint32_t claimed) {
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    return "RIFF" + le32(36 + static_cast<uint32_t>(samples.size())) + "WAVEfmt " + le32(16) + le16(1) +
           le16(1) + le32(rate) + le32(rate) + le16(1) + le16(8) + "data" + le32(claimed) + samples;
}

std::string wav(uint32_t rate, size_t sampleCount) {
    const std::string samples(sampleCount, '\x80');
    return wav(rate, samples, static_cast<uint32_t>(samples.size()));
}

// Each crafted file as an ordinary sound and as the level music: each is reported as missing and its
// slot stays empty, and nothing of it reaches the mixer. A data length past the end made the mixer's
// music loader free its source twice and end the game; a 10 000-sample file at 1 Hz took 859 MB once
// the mixer had converted it to its own rate.
TEST_F(AssetListTest, CraftedSoundsAreMissingAsSoundsAndAsTheMusic) {
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"free1.wav", wav(22050, "", 0xFFFFFFFF)},
        {"free2.wav", wav(22050, "", 0xFFFFFFF0)},
        {"slow.wav", wav(1, 10000)},
        {"long.wav", wav(100, 30001)}, // just over five minutes
        {"short.wav", wav(22050, "", 0)},
        {"text.wav", "RIFF, but only in name"},
    };
    for (const auto& file : files) {
        folder.write(file.name, file.bytes);
        for (int slot : {0, musicSlot}) {
            SCOPED_TRACE(file.name + std::string(" in slot ") + std::to_string(slot));
            freeLoadedAssets();
            EXPECT_EQ(load("#\n#\n" + std::string(slot, '\n') + file.name + "\n"),
                      "zvuk " + std::string(file.name) + " nenalezen");
            EXPECT_EQ(filledSoundSlots(), "");
            EXPECT_EQ(levelMusic, nullptr);
        }
    }
    // Five minutes exactly is still taken, as a sound and as the music.
    folder.write("five.wav", wav(100, 30000));
    EXPECT_EQ(load("#\n#\nfive.wav\n" + std::string(15, '\n') + "five.wav\n"), "");
    EXPECT_EQ(filledSoundSlots(), "0 ");
    EXPECT_NE(levelMusic, nullptr);
}

// Only PNG, GIF, BMP and TGA pictures are decoded, each by its own decoder, and none larger than 4096
// pixels a side; the rest is refused before any decoder sees it. The PCX file is one whose decoder read
// past its buffer; the PNG header announces 16000 x 16000 pixels, which took 749 MB to decode.
TEST_F(AssetListTest, PicturesOfOtherFormatsOrTooLargeAreRefusedBeforeDecoding) {
    std::string pcx{0x0a, 5, 1, 8, 0, 0, 0, 0, char(3999 & 0xff), char(3999 >> 8), 0, 0};
    pcx.resize(65, '\0');
    pcx += std::string{3, 1, 0};
    pcx.resize(128, '\0');
    pcx += std::string(300, '\x07');
    folder.write("planes.pcx", pcx);
    folder.write("text.xpm", "/* XPM */\nstatic char* p[] = {\"2 1 1 1\", \"a c #ff0000\", \"aa\"};\n");
    folder.write("huge.png",
                 std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3e\x80\0\0\x3e\x80\x08\x03\0\0\0", 29) +
                     std::string(64, '\0'));
    for (int width : {4096, 4097}) {
        SDL_Surface* picture = makeIndexedImage(width, 1, [](int x, int) { return x % 7; });
        SDL_SaveBMP(picture, (folder / ("w" + std::to_string(width) + ".bmp")).c_str());
        SDL_FreeSurface(picture);
    }
    const std::string messages = load("#\nplanes.pcx 0\ntext.xpm 0\nhuge.png 1\nw4096.bmp 0\nw4097.bmp 0\n");
    EXPECT_EQ(messages, "Couldn't load image planes.pcx: it is not a PNG, GIF, BMP or TGA picture\n"
                        "obrazek planes.pcx nenalezen"
                        "Couldn't load image text.xpm: it is not a PNG, GIF, BMP or TGA picture\n"
                        "obrazek text.xpm nenalezen"
                        "Couldn't load image huge.png: 16000 x 16000 pixels is more than 4096 x 4096\n"
                        "obrazek huge.png nenalezen"
                        "Couldn't load image w4097.bmp: 4097 x 1 pixels is more than 4096 x 4096\n"
                        "obrazek w4097.bmp nenalezen");
    EXPECT_EQ(filledImageSlots(), "3 ");
    ASSERT_NE(images[3], nullptr);
    EXPECT_EQ(images[3]->w, 4096);
}

// The list's text alone, with no file loaded: what each line gives its slot, with odd line ends and a
// table of a size that is not a round number.
TEST(AssetListTextTest, EachLineGivesItsSlotAFileAndAMode) {
    const AssetList list = readAssetList("intro\r\n#\r\na.bmp 2\r\n b.bmp 1\r\n\r\nc.gif\r\nd.png 1\r\n"
                                         "e.png 1\r\n#\r\ns.wav 7\r\n\r\nt.wav\r\nu.wav\r\n#\r\nx.bmp 1\r\n",
                                         5, 2);
    ASSERT_EQ(list.images.size(), 5u);
    const std::pair<const char*, int> images[] = {{"a.bmp", 2}, {"", 0}, {"", 0}, {"c.gif", 0}, {"d.png", 1}};
    for (size_t slot = 0; slot < list.images.size(); ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(list.images[slot].path, images[slot].first);
        EXPECT_EQ(list.images[slot].mode, images[slot].second);
    }
    ASSERT_EQ(list.sounds.size(), 2u);
    EXPECT_EQ(list.sounds[0].path, "s.wav");
    EXPECT_EQ(list.sounds[1].path, "");
}

} // namespace
