// The assets in the game folder: every file of the asset list loads, and the sheets have their layouts.
#include "platform/assets.h"

#include "files/settings.h"
#include "render/font.h"
#include "test_support.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

// Loads the whole asset list once for the suite, then checks what loadAssets leaves in the shared
// globals images, sounds and levelMusic. The error output of that one load is kept in messages for
// the first test. The tests of the font, the sound offsets and the launcher pictures read their
// files from the game folder themselves. No test changes the shared assets, so the tests may run
// in any order.
class ShippedAssetsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        openTestScreen();
        // The mixer converts a sound to the device's format while loading it, so the device must
        // be open before loadAssets runs.
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_U8, 1, 1024), 0) << Mix_GetError();
        settings = Settings{};
        // Default settings load no sounds; without this line the sound slots would stay empty.
        settings.soundsOn = 1;
        CurrentDirectory here(GAME_DIR);
        testing::internal::CaptureStderr();
        loadAssets();
        messages = testing::internal::GetCapturedStderr();
    }
    static void TearDownTestSuite() {
        // Done while the mixer that loaded the sounds is still open.
        freeLoadedAssets();
        Mix_CloseAudio();
    }
    static std::string messages;
};

std::string ShippedAssetsTest::messages;

TEST_F(ShippedAssetsTest, EveryListedFileLoads) {
    EXPECT_EQ(messages, "");
    for (int slot : {0, 1, 3, 4, 5, 13, 14, 15, 16, 17})
        EXPECT_NE(images[slot], nullptr) << "image slot " << slot;
    // Slots below musicSlot hold effects; the music is kept apart, in levelMusic.
    for (int slot = 0; slot < musicSlot; ++slot)
        EXPECT_NE(sounds[slot], nullptr) << "sound slot " << slot;
    EXPECT_NE(levelMusic, nullptr);
}

TEST_F(ShippedAssetsTest, SheetsHaveTheLayoutsTheGameDrawsFrom) {
    struct Layout {
        int slot, width, minHeight;
        // The height must be a multiple of this, so a sheet may grow by whole rows: with 20, a
        // height of 140 passes and 130 fails.
        int rowHeight;
    } layouts[] = {
        {wallSheet, 160, 20, 20},    {itemSheet, 160, 100, 20}, {fighterSheet, 160, 120, 20},
        {weaponSheet, 160, 120, 20}, {blastSheet, 640, 80, 80}, {statusBackground, 640, 20, 20},
    };
    for (const Layout& l : layouts) {
        SDL_Surface* sheet = images[l.slot];
        // Ends the test on a null sheet, since the checks below read through the pointer.
        ASSERT_NE(sheet, nullptr) << "slot " << l.slot;
        EXPECT_EQ(sheet->w, l.width) << "slot " << l.slot;
        EXPECT_GE(sheet->h, l.minHeight) << "slot " << l.slot;
        EXPECT_EQ(sheet->h % l.rowHeight, 0) << "slot " << l.slot;
    }
    ASSERT_NE(images[healthBarPicture], nullptr);
    EXPECT_GE(images[healthBarPicture]->w, 80);
    EXPECT_GE(images[healthBarPicture]->h, 20);
    ASSERT_NE(images[titlePicture], nullptr);
    EXPECT_EQ(images[titlePicture]->h % 2, 0) << "two halves of equal height";
    EXPECT_LE(images[titlePicture]->w, 640);
}

TEST_F(ShippedAssetsTest, FontIsTwoRowsOfNinetyFourCellsInBothFaces) {
    CurrentDirectory here(GAME_DIR);
    SDL_Surface* opaque = loadImage("gfx/myfont.gif", 0);
    SDL_Surface* keyed = loadImage("gfx/myfont.gif", 1);
    ASSERT_NE(opaque, nullptr);
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(opaque->w % 94, 0);
    EXPECT_EQ(opaque->h % 2, 0);
    EXPECT_GE(opaque->w / 94, 6);
    EXPECT_FALSE(opaque->flags & SDL_SRCCOLORKEY);
    EXPECT_TRUE(keyed->flags & SDL_SRCCOLORKEY);
    SDL_FreeSurface(opaque);
    SDL_FreeSurface(keyed);
}

// A sound whose average lies off the middle clicks where it starts and stops: none may be off by more
// than 1 % of full scale.
TEST_F(ShippedAssetsTest, NoSoundCarriesAnOffset) {
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(GAME_DIR) + "/sfx")) {
        SDL_AudioSpec spec;
        Uint8* samples = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV(entry.path().c_str(), &spec, &samples, &length), nullptr) << entry.path();
        ASSERT_EQ(spec.format, AUDIO_U8) << entry.path();
        // Unsigned 8-bit samples rest at 128, so this sums the distances from the middle, positive
        // and negative cancelling out.
        double sum = 0;
        for (Uint32 i = 0; i < length; ++i)
            sum += samples[i] - 128.0;
        SDL_FreeWAV(samples);
        // One byte is one sample, so length is their count. An average of 129 gives 1 / 128 =
        // 0.0078 and passes; 130 gives 0.0156 and fails.
        EXPECT_LE(std::abs(sum / length / 128.0), 0.01) << entry.path();
        ++checked;
    }
    // Keeps the test from passing because the folder held few files or none.
    EXPECT_GE(checked, musicSlot + 1) << "every effect and the music";
}

TEST_F(ShippedAssetsTest, LauncherPicturesLoad) {
    CurrentDirectory here(GAME_DIR);
    for (const char* path : {"gfx/pict1.bmp", "gfx/pict2.bmp", "gfx/pict3.bmp"}) {
        SDL_Surface* picture = IMG_Load(path);
        // SDL_FreeSurface accepts null, so after a picture that fails to load the loop can go on
        // to the next.
        EXPECT_NE(picture, nullptr) << path;
        SDL_FreeSurface(picture);
    }
}

} // namespace
