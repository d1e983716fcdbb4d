// UTF-8 to Windows-1250 through iconv, with "?" for every character it cannot convert.
#include "windows1250.h"

#include <algorithm>
#include <iconv.h>

namespace {

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Bytes of the UTF-8 character at `at`: its first byte and the continuation bytes it announces, so a
// broken sequence costs only itself and never the character after it.
size_t sequenceLength(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t announced = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const size_t end = std::min(at + announced, text.size());
    size_t length = 1;
    while (at + length < end && isContinuation(text[at + length]))
        ++length;
    return length;
}

} // namespace

std::string toWindows1250(const std::string& utf8) {
    const iconv_t converter = iconv_open("WINDOWS-1250", "UTF-8");
    const bool usable = converter != reinterpret_cast<iconv_t>(-1);
    std::string result;
    for (size_t at = 0; at < utf8.size();) {
        const size_t length = sequenceLength(utf8, at);
        std::string in = utf8.substr(at, length);
        char out[8];
        char* inPointer = in.data();
        char* outPointer = out;
        size_t inLeft = length;
        size_t outLeft = sizeof out;
        if (usable &&
            iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<size_t>(-1) &&
            inLeft == 0) {
            result.append(out, outPointer);
        } else {
            result += '?';
            if (usable)
                iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
        at += length;
    }
    if (usable)
        iconv_close(converter);
    return result;
}
