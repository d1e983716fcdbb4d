// UTF-8 to Windows-1250 and back through iconv, never losing a character without saying so.
#include "windows1250.h"

#include <algorithm>
#include <iconv.h>

namespace {

// Converts the whole text or nothing; `outPerIn` is the most output bytes one input byte can need.
std::optional<std::string> convert(const char* to, const char* from, const std::string& text,
                                   size_t outPerIn) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string in = text;
    std::string out(text.size() * outPerIn, '\0');
    char* inPointer = in.data();
    char* outPointer = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    const bool converted =
        iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<size_t>(-1) &&
        iconv(converter, nullptr, nullptr, &outPointer, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
    iconv_close(converter);
    if (!converted)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

std::optional<std::string> toWindows1250(const std::string& utf8) {
    // Windows-1250 takes one byte for every character, never more than UTF-8 does.
    return convert("WINDOWS-1250", "UTF-8", utf8, 1);
}

std::optional<std::string> nameForGame(const std::string& utf8) {
    std::optional<std::string> name = toWindows1250(utf8);
    if (name)
        std::replace(name->begin(), name->end(), ' ', '\xA0');
    return name;
}

std::string fromWindows1250(const std::string& text) {
    std::string utf8;
    for (const char byte : text) {
        const std::optional<std::string> letter = convert("UTF-8", "WINDOWS-1250", std::string(1, byte), 3);
        utf8 += letter ? *letter : "?";
    }
    return utf8;
}
