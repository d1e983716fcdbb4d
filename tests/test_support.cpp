// Shared fixtures for tests: a dummy-driver screen, indexed fixture pictures, scratch folders.
#include "test_support.h"

#include "startup/assets.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

SDL_Color fixtureColour(int index) {
    if (index == 0)
        return SDL_Color{255, 0, 255, 0};
    return SDL_Color{static_cast<Uint8>((index % 8) * 32), static_cast<Uint8>((index / 8 % 8) * 32),
                     static_cast<Uint8>((index / 64 % 4) * 64), 0};
}

SDL_Surface* makeIndexedImage(int w, int h, const std::function<int(int, int)>& paint) {
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    SDL_Color palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = fixtureColour(i);
    SDL_SetColors(picture, palette, 0, 256);
    SDL_LockSurface(picture);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < w; ++x)
            row[x] = static_cast<Uint8>(paint(x, y));
    }
    SDL_UnlockSurface(picture);
    return picture;
}

SDL_Surface* loadFixture(SDL_Surface* picture, int mode) {
    ScratchFolder folder;
    const std::string path = (folder / "fixture.bmp").string();
    SDL_SaveBMP(picture, path.c_str());
    SDL_FreeSurface(picture);
    return loadImage(path.c_str(), mode);
}

Uint32 screenPixel(int x, int y) {
    SDL_Surface* screen = images[displaySlot];
    SDL_LockSurface(screen);
    const auto* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
    const Uint32 value = reinterpret_cast<const Uint16*>(row)[x];
    SDL_UnlockSurface(screen);
    return value;
}

Uint32 screenValue(Uint8 r, Uint8 g, Uint8 b) {
    return SDL_MapRGB(images[displaySlot]->format, r, g, b);
}

Uint32 screenValue(int index) {
    const SDL_Color colour = fixtureColour(index);
    return screenValue(colour.r, colour.g, colour.b);
}

std::string silentWav() {
    const std::string samples(2205, '\x80');
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    return "RIFF" + le32(36 + samples.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(22050) +
           le32(22050) + le16(1) + le16(8) + "data" + le32(samples.size()) + samples;
}

void fillScreen(Uint32 value) {
    SDL_FillRect(images[displaySlot], nullptr, value);
}

ScratchFolder::ScratchFolder() {
    static std::atomic<int> serial{0};
    path_ = fs::temp_directory_path() /
            ("zarbo-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    fs::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

CurrentDirectory::CurrentDirectory(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
}

CurrentDirectory::~CurrentDirectory() {
    fs::current_path(previous_);
}

void freeLoadedAssets() {
    for (int slot = 0; slot < displaySlot; ++slot) {
        SDL_FreeSurface(images[slot]);
        images[slot] = nullptr;
    }
    for (Mix_Chunk*& sound : sounds) {
        Mix_FreeChunk(sound);
        sound = nullptr;
    }
    Mix_FreeMusic(levelMusic);
    levelMusic = nullptr;
}

void openTestScreen() {
    if (images[displaySlot])
        return;
    // Headless however the test program is started.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
    images[displaySlot] = SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE);
    ASSERT_NE(images[displaySlot], nullptr) << SDL_GetError();
}
