// Fuzz target: drawText with any bytes, at any position and alignment, in fonts of any small size.
#include "fuzz_screen.h"
#include "platform/assets.h"
#include "render/font.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

SDL_Surface* makeFont(int w, int h, bool keyed) {
    SDL_Surface* font = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (!font)
        std::abort();
    SDL_FillRect(font, nullptr, 0x1234);
    if (keyed)
        SDL_SetColorKey(font, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0x1234);
    return font;
}

} // namespace

// Bytes 0..3: x and y; byte 4: flags, face and font size; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    openFuzzScreen();
    if (size < 5)
        return 0;
    const int x = static_cast<int16_t>(data[0] | data[1] << 8);
    const int y = static_cast<int16_t>(data[2] | data[3] << 8);
    const int flags = data[4] & 3;
    const bool keyed = data[4] & 4;
    // The shipped 939 x 40 font, or a small one whose cells are a pixel or two, or none at all.
    const int w = data[4] & 8 ? 939 : 1 + (data[4] >> 4) * 13;
    const int h = data[4] & 8 ? 40 : 1 + (data[4] >> 4);
    const std::string text(reinterpret_cast<const char*>(data + 5), size - 5);
    SDL_Surface* font = makeFont(w, h, keyed);
    drawText(images[displaySlot], font, x, y, text.c_str(), flags);
    SDL_FreeSurface(font);
    return 0;
}
