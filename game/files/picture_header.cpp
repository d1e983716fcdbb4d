// Picture headers of the four formats the game decodes, read from the file's bytes with every offset checked.
#include "files/picture_header.h"

#include "files/file_bytes.h"

namespace {

const PictureHeader unknown{PictureFormat::unknown, 0, 0};

// The first chunk of a PNG file is its 13-byte header chunk, which gives the size.
PictureHeader readPng(const FileBytes& file) {
    if (!file.has(8, 16) || file.be32(8) != 13 || !file.holdsAt(12, "IHDR"))
        return unknown;
    return {PictureFormat::png, file.be32(16), file.be32(20)};
}

// A GIF file's own size is only its logical screen; the decoder takes the size of the first image, so
// the blocks before it are walked to find that image's descriptor.
PictureHeader readGif(const FileBytes& file) {
    if (!file.has(0, 13))
        return unknown;
    const uint8_t flags = file.data[10];
    size_t at = 13;
    if (flags & 0x80)
        at += size_t{3} << ((flags & 7) + 1); // the global colour table
    while (file.has(at, 1)) {
        const uint8_t block = file.data[at];
        if (block == ',') {
            if (!file.has(at, 10))
                return unknown;
            return {PictureFormat::gif, file.le16(at + 5), file.le16(at + 7)};
        }
        if (block != '!')
            return unknown; // the trailer or anything else before an image: no picture
        // An extension: its label, then sub-blocks of a length byte and that many bytes, up to length 0.
        at += 2;
        while (file.has(at, 1) && file.data[at] != 0)
            at += size_t{file.data[at]} + 1;
        ++at;
    }
    return unknown;
}

// BMP: the OS/2 header of 12 bytes with 16-bit sizes, or a Windows header of 40 bytes or more with
// signed 32-bit sizes (a negative height stores the rows top first). Run-length packed BMP files are
// not taken; the game's own pictures never use them.
PictureHeader readBmp(const FileBytes& file) {
    const uint32_t headerSize = file.le32(14);
    if (headerSize == 12 && file.has(14, 12))
        return {PictureFormat::bmp, file.le16(18), file.le16(20)};
    if (headerSize < 40 || !file.has(14, 40))
        return unknown;
    const auto width = static_cast<int32_t>(file.le32(18));
    const auto height = static_cast<int32_t>(file.le32(22));
    const uint32_t bitsPerPixel = file.le16(28), compression = file.le32(30);
    const bool plainPixels = compression == 0 || compression == 3; // as stored, or with colour masks
    const bool knownDepth = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ||
                            bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    if (width < 0 || height == INT32_MIN || !plainPixels || !knownDepth)
        return unknown;
    return {PictureFormat::bmp, static_cast<uint32_t>(width),
            static_cast<uint32_t>(height < 0 ? -height : height)};
}

// TGA has no signature: a file is taken as one only when its header describes an uncompressed
// true-colour picture of 24 or 32 bits without a colour map.
PictureHeader readTga(const FileBytes& file) {
    if (!file.has(0, 18) || file.data[1] != 0 || file.data[2] != 2 ||
        (file.data[16] != 24 && file.data[16] != 32))
        return unknown;
    return {PictureFormat::tga, file.le16(12), file.le16(14)};
}

} // namespace

PictureHeader readPictureHeader(const uint8_t* data, size_t size) {
    const FileBytes file{data, size};
    if (file.startsWith("\x89PNG\r\n\x1a\n"))
        return readPng(file);
    if (file.startsWith("GIF87a") || file.startsWith("GIF89a"))
        return readGif(file);
    if (file.startsWith("BM"))
        return readBmp(file);
    return readTga(file);
}
