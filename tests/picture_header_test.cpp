// Picture headers: the format from the signature, the size from the header, and files that are refused.
#include "files/picture_header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Low byte first, anything above 16 bits dropped: 0x0201 becomes 01 02. The braces build the
// string from single chars, so zero bytes are kept.
std::string le16(uint32_t v) {
    return {char(v), char(v >> 8)};
}
// le16 cuts each half down itself, so 0x012345 becomes 45 23 01 00 without masking.
std::string le32(uint32_t v) {
    return le16(v) + le16(v >> 16);
}
std::string be32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The chunk length 13 covers width, height and the five bytes after them. The data stops there,
// without the chunk's checksum, so 29 bytes must be enough for the reader.
std::string png(uint32_t w, uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           std::string{8, 3, 0, 0, 0};
}

// A GIF with a logical screen, an optional global colour table of 4 entries, a comment extension of
// two sub-blocks, and then the descriptor of its first image.
std::string gif(uint32_t screenW, uint32_t screenH, bool colourTable, uint32_t w, uint32_t h) {
    std::string bytes =
        "GIF89a" + le16(screenW) + le16(screenH) + char(colourTable ? 0x81 : 0x01) + '\0' + '\0';
    // Flag byte 0x81 announces a table of 2^(1+1) = 4 entries, three bytes each, hence 12. With
    // 0x01 the size bits are set but the table is absent, and nothing may be skipped.
    if (colourTable)
        bytes += std::string(12, '\x7f');
    // The literal is split because a hex escape swallows every hex digit after it: "\x01d" would
    // be one character. The sub-blocks hold three bytes and one byte, and the zero ends them.
    bytes += std::string("!\xfe\x03"
                         "abc\x01"
                         "d",
                         8) +
             '\0';
    return bytes + ',' + le16(0) + le16(0) + le16(w) + le16(h) + '\0' + std::string{2, 2, 0x4c, 1, 0, 0x3b};
}

// A BMP file header followed by a Windows information header of `headerSize` bytes.
std::string bmp(uint32_t headerSize, int32_t w, int32_t h, uint32_t bits, uint32_t compression) {
    // The casts keep the bit pattern of negative sizes: -7 is stored as F9 FF FF FF.
    std::string info = le32(headerSize) + le32(static_cast<uint32_t>(w)) + le32(static_cast<uint32_t>(h)) +
                       le16(1) + le16(bits) + le32(compression);
    // The fields above take 20 bytes. A header size of 40 is filled up with zeros, while 20 keeps
    // all the fields yet must still be refused.
    info.resize(headerSize, '\0');
    return "BM" + le32(14 + headerSize) + le32(0) + le32(14 + headerSize) + info;
}

// The older header is 12 bytes long and stores its sizes in 16 bits; with the 14-byte file header
// that makes 26.
std::string os2Bmp(uint32_t w, uint32_t h) {
    return "BM" + le32(26) + le32(0) + le32(26) + le32(12) + le16(w) + le16(h) + le16(1) + le16(24);
}

// Exactly 18 bytes. TGA has no signature at its start, so the reader can judge only by these field
// values.
std::string tga(int colourMapType, int imageType, int depth, uint32_t w, uint32_t h) {
    return std::string{0, char(colourMapType), char(imageType)} + std::string(9, '\0') + le16(w) + le16(h) +
           std::string{char(depth), 0x28};
}

// A 128-byte header for a picture 4000 pixels wide and one high, followed by some data, so it is
// refused for its format and not for being short.
std::string pcx() {
    std::string header{0x0a, 5, 1, 8};
    header += le16(0) + le16(0) + le16(3999) + le16(0);
    header.resize(65, '\0');
    header += std::string{3} + le16(1);
    header.resize(128, '\0');
    return header + std::string(64, '\xc1');
}

TEST(PictureHeaderTest, FormatAndSizeComeFromTheHeader) {
    using F = PictureFormat;
    // Sizes such as 0x0123 and 0x0201 have two different bytes, so a reader with the wrong byte
    // order gets another number.
    struct Case {
        const char* what;
        std::string bytes;
        PictureFormat format;
        uint32_t width, height;
    } cases[] = {
        {"PNG", png(0x012345, 0x0201), F::png, 0x012345, 0x0201},
        {"PNG of 16000 x 16000", png(16000, 16000), F::png, 16000, 16000},
        {"GIF: the first image's size, not the screen's", gif(40, 30, false, 0x0123, 0x0201), F::gif, 0x0123,
         0x0201},
        {"GIF after a colour table", gif(40, 30, true, 16000, 7), F::gif, 16000, 7},
        {"BMP, Windows header", bmp(40, 0x0123, 0x0201, 8, 0), F::bmp, 0x0123, 0x0201},
        {"BMP with colour masks and a bigger header", bmp(124, 300, 7, 32, 3), F::bmp, 300, 7},
        {"BMP stored top row first", bmp(40, 300, -7, 24, 0), F::bmp, 300, 7},
        {"BMP, OS/2 header", os2Bmp(0x0123, 0x0201), F::bmp, 0x0123, 0x0201},
        {"TGA, 32 bits", tga(0, 2, 32, 0x0123, 0x0201), F::tga, 0x0123, 0x0201},
        {"TGA, 24 bits", tga(0, 2, 24, 300, 7), F::tga, 300, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureHeader header =
            readPictureHeader(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(header.format, c.format);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
    }
}

TEST(PictureHeaderTest, OtherFormatsAndBrokenHeadersAreUnknown) {
    const std::string gifWithoutImage = "GIF87a" + le16(4) + le16(4) + std::string{0, 0, 0} + ';';
    std::string gifCutInItsDescriptor = gif(4, 4, false, 4, 4);
    // Keeps the comma and the eight bytes of position and size, and drops the flag byte behind
    // them. The size could be read, but the descriptor is incomplete and the file is refused.
    gifCutInItsDescriptor.resize(gifCutInItsDescriptor.find(',') + 9);
    // The cuts fall just short of what is needed: a PNG's height ends at byte 24 and 23 are kept,
    // a BMP with a 40-byte header has 54 and keeps 53, a TGA has 18 and keeps 17. The GIF's table
    // spans bytes 13 to 24, so 20 bytes end inside it.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"PCX", pcx()},
        {"JPEG", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + std::string(20, '\0')},
        {"empty", ""},
        {"PNG cut inside its header chunk", png(4, 4).substr(0, 23)},
        {"PNG whose first chunk is not the header",
         std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IDAT" + be32(4) + be32(4)},
        {"GIF without an image", gifWithoutImage},
        {"GIF cut in its image descriptor", gifCutInItsDescriptor},
        {"GIF whose colour table runs past the end", gif(4, 4, true, 4, 4).substr(0, 20)},
        {"BMP packed with run lengths (8 bits)", bmp(40, 4, 4, 8, 1)},
        {"BMP packed with run lengths (4 bits)", bmp(40, 4, 4, 4, 2)},
        {"BMP of an unknown depth", bmp(40, 4, 4, 7, 0)},
        {"BMP of negative width", bmp(40, -4, 4, 8, 0)},
        {"BMP of the most negative height", bmp(40, 4, INT32_MIN, 8, 0)},
        {"BMP with a 20-byte header", bmp(20, 4, 4, 8, 0)},
        {"BMP cut inside its header", bmp(40, 4, 4, 8, 0).substr(0, 53)},
        {"TGA with a colour map", tga(1, 2, 32, 4, 4)},
        {"TGA packed with run lengths", tga(0, 10, 32, 4, 4)},
        {"TGA of 16 bits", tga(0, 2, 16, 4, 4)},
        {"TGA cut inside its header", tga(0, 2, 32, 4, 4).substr(0, 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureHeader header =
            readPictureHeader(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(header.format, PictureFormat::unknown);
    }
}

} // namespace
