// Telling a picture file's format by its signature and reading its size before anything is decoded.
#pragma once

#include <cstddef>
#include <cstdint>

// The formats the game decodes; any other file is not a picture to it.
enum class PictureFormat { unknown, png, gif, bmp, tga };

struct PictureHeader {
    PictureFormat format;
    uint32_t width, height; // as the header gives them; 0 x 0 when the format is unknown
};

// Larger than any sheet, intro picture or font the game can need, in either direction.
constexpr uint32_t largestPictureSide = 4096;

// The format and size that the file's first bytes announce. A file whose header is cut short or does
// not hold the fields the decoder relies on is unknown.
PictureHeader readPictureHeader(const uint8_t* bytes, size_t size);
