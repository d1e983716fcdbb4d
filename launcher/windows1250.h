// Names for the game: the dialog's UTF-8 text in Windows-1250, the only Czech letters the game can draw.
#pragma once

#include <string>

// Converts through the C library's iconv, one character at a time; a character that Windows-1250
// cannot hold, or a broken UTF-8 sequence, becomes "?".
std::string toWindows1250(const std::string& utf8);
