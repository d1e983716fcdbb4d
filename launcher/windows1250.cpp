// UTF-8 to Windows-1250 through iconv, refusing any text that would lose a character on the way.
#include "windows1250.h"

#include <iconv.h>

std::optional<std::string> toWindows1250(const std::string& utf8) {
    const iconv_t converter = iconv_open("WINDOWS-1250", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Windows-1250 takes one byte for every character, never more than UTF-8 does.
    std::string in = utf8;
    std::string out(utf8.size(), '\0');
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
