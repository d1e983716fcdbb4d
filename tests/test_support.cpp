// Shared fixtures for tests: a dummy-driver screen, indexed fixture pictures, scratch folders.
#include "test_support.h"

#include "platform/assets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Builds the pictures, sounds, folders and screen that tests run on, and reads back what was
// drawn. Palette indices tie the picture helpers together: makeIndexedImage paints with the
// colours of fixtureColour, and screenValue turns the same index into the number to compare with
// screenPixel. The screen helpers share images[displaySlot], so openTestScreen has to run before
// them. ScratchFolder and CurrentDirectory undo their work in their destructors.
SDL_Color fixtureColour(int index) {
    if (index == 0)
        return SDL_Color{255, 0, 255, 0};
    // Steps of 32 and 64 leave the low bits zero, so cutting a channel to 5 or 6 bits loses
    // nothing. Index 74 gives (64, 32, 64).
    return SDL_Color{static_cast<Uint8>((index % 8) * 32), static_cast<Uint8>((index / 8 % 8) * 32),
                     static_cast<Uint8>((index / 64 % 4) * 64), 0};
}

// The caller owns the surface. Paint results are cut to a byte, so 256 would come out as index 0.
SDL_Surface* makeIndexedImage(int w, int h, const std::function<int(int, int)>& paint) {
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0);
    SDL_Color palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = fixtureColour(i);
    SDL_SetColors(picture, palette, 0, 256);
    SDL_LockSurface(picture);
    for (int y = 0; y < h; ++y) {
        // Rows lie pitch bytes apart, which can be more than w.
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
    // A caller may pass a fresh picture straight in, but must not touch it afterwards.
    SDL_FreeSurface(picture);
    // The picture is loaded before the folder's destructor deletes the file.
    return loadImage(path.c_str(), mode);
}

Uint32 screenPixel(int x, int y) {
    SDL_Surface* screen = images[displaySlot];
    if (x < 0 || y < 0 || x >= screen->w || y >= screen->h) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") lies off the screen";
        return 0;
    }
    SDL_LockSurface(screen);
    const auto* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
    // The pitch counts bytes, so the row is found in bytes and only then read as the 16-bit pixels
    // openTestScreen asks for.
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

std::string silentWav(int milliseconds) {
    // One byte per sample, at the midpoint of unsigned 8-bit sound: 100 ms takes 22050 * 100 /
    // 1000 = 2205 bytes.
    const std::string samples(22050 * static_cast<size_t>(milliseconds) / 1000, '\x80');
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The 36 is 4 bytes of "WAVE", 24 of format chunk and 8 of data chunk header.
    return "RIFF" + le32(36 + samples.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(22050) +
           le32(22050) + le16(1) + le16(8) + "data" + le32(samples.size()) + samples;
}

std::string tga32(int w, int h, const std::vector<uint32_t>& argb) {
    auto le16 = [](int v) { return std::string{char(v), char(v >> 8)}; };
    // No image id, no colour map, type 2 (true colour), 32 bits, 8 alpha bits, top row first.
    std::string bytes = std::string{0, 0, 2} + std::string(5, '\0') + le16(0) + le16(0) + le16(w) + le16(h) +
                        std::string{32, 0x28};
    // Lowest byte first: 0x80FF0000 is stored as 00 00 FF 80.
    for (uint32_t pixel : argb)
        bytes += std::string{char(pixel), char(pixel >> 8), char(pixel >> 16), char(pixel >> 24)};
    return bytes;
}

SDL_Surface* fixtureFont(int mode) {
    constexpr int width = 939;
    return loadFixture(makeIndexedImage(width, 40,
                                        [](int x, int y) {
                                            // This estimate can be one cell low, because cell
                                            // starts are rounded down: x = 9 gives 0, yet cell 1
                                            // starts at 939 / 94 = 9, so the loop below moves on
                                            // to 1.
                                            int cell = x * 94 / width;
                                            while ((cell + 1) * width / 94 <= x)
                                                ++cell;
                                            while (cell * width / 94 > x)
                                                --cell;
                                            if (x == cell * width / 94 || y % 20 == 0)
                                                return 0;
                                            if (y < 20)
                                                return 1 + cell;
                                            return 95 + cell;
                                        }),
                       mode);
}

void fillScreen(Uint32 value) {
    SDL_FillRect(images[displaySlot], nullptr, value);
}

// The value must be in the screen's own format, as screenValue gives it.
int pixelsOtherThan(Uint32 value) {
    SDL_Surface* screen = images[displaySlot];
    SDL_LockSurface(screen);
    int count = 0;
    for (int y = 0; y < screen->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
        for (int x = 0; x < screen->w; ++x)
            count += row[x] != value;
    }
    SDL_UnlockSurface(screen);
    return count;
}

// The call works on a copy of the process, so nothing it changes in memory reaches the test; only
// the exit code comes back.
int exitCodeWithin(int seconds, const std::function<int()>& call) {
    const pid_t child = fork();
    if (child == 0) {
        // SIGALRM ends the child by default. Zero seconds would set no alarm at all.
        alarm(static_cast<unsigned>(seconds));
        // _exit skips the exit handlers and buffered output inherited from the parent. Only the
        // low 8 bits survive, so 256 reads as 0.
        _exit(call());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ScratchFolder::ScratchFolder() {
    static std::atomic<int> serial{0};
    // The process id keeps parallel test programs apart, the serial number the folders within one.
    path_ = fs::temp_directory_path() /
            ("zarbo-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    fs::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

// The old folder is stored before the change. Declare this after the ScratchFolder it enters, so
// that the program leaves the folder before it is deleted.
CurrentDirectory::CurrentDirectory(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
}

CurrentDirectory::~CurrentDirectory() {
    fs::current_path(previous_);
}

void openTestScreen() {
    if (images[displaySlot])
        return;
    // Headless however the test program is started.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The final 0 keeps a driver already named in the environment. Both variables must be set
    // before SDL_Init reads them.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
    images[displaySlot] = SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE);
    ASSERT_NE(images[displaySlot], nullptr) << SDL_GetError();
}
