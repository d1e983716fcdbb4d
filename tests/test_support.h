// Shared fixtures for tests: a dummy-driver screen, indexed fixture pictures, scratch folders.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// RGB of palette index i in fixture pictures: exact in 16-bit colour, different for every index
// below 128, and never the magenta of index 0 (the keyed background).
SDL_Color fixtureColour(int index);

// An 8-bit picture whose pixel (x, y) holds palette index paint(x, y).
SDL_Surface* makeIndexedImage(int w, int h, const std::function<int(int, int)>& paint);

// Saves a picture as BMP, loads it back through the game's loader with a colour-key mode, frees the original.
SDL_Surface* loadFixture(SDL_Surface* picture, int mode);

// The screen pixel at (x, y) and the screen value of a fixture palette index.
Uint32 screenPixel(int x, int y);
Uint32 screenValue(int index);
Uint32 screenValue(Uint8 r, Uint8 g, Uint8 b);

// The bytes of a silent 22050 Hz 8-bit mono WAV file that lasts `milliseconds`.
std::string silentWav(int milliseconds = 100);

// The bytes of an uncompressed 32-bit TGA picture, top row first: pixel (x, y) is argb[y * w + x],
// stored as the bytes B, G, R, A.
std::string tga32(int w, int h, const std::vector<uint32_t>& argb);

// A 939 x 40 font picture loaded with a colour-key mode: cells of 9 or 10 pixels, as (n * 939) / 94
// places them. Cell n of row 0 is palette index 1 + n, cell k of row 1 is 95 + k (k < 15); every cell
// has a one-pixel frame of index 0 along its top and left edges, so the top-left pixel is the key.
SDL_Surface* fixtureFont(int mode);

// Fills the whole screen with one colour.
void fillScreen(Uint32 value);

// How many screen pixels hold another value than `value`.
int pixelsOtherThan(Uint32 value);

// Runs `call` in a child process that is ended after `seconds`, so that a call that would wait forever
// fails the test instead of stalling it. Gives what `call` returned (0 to 255), or -1 when the child was
// ended or died.
int exitCodeWithin(int seconds, const std::function<int()>& call);

// A fresh empty folder, removed with its contents at the end of the scope.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void write(const std::string& name, const std::string& bytes) const;

  private:
    std::filesystem::path path_;
};

// Makes a folder the current directory for the rest of the scope.
class CurrentDirectory {
  public:
    explicit CurrentDirectory(const std::filesystem::path& folder);
    ~CurrentDirectory();
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  private:
    std::filesystem::path previous_;
};

// Starts SDL with the dummy drivers (unless the environment names others) once per test program and opens the
// 640 x 480 x 16 screen in the display slot, as the game does.
void openTestScreen();
