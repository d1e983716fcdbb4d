// Names for the game: the dialog's UTF-8 text in Windows-1250, the only Czech letters the game can draw,
// and back for showing the names the game kept.
#pragma once

#include <optional>
#include <string>

// Converts through the C library's iconv. A text holding a character that Windows-1250 cannot hold, or
// broken UTF-8, has no conversion that keeps its meaning: the result is empty then.
std::optional<std::string> toWindows1250(const std::string& utf8);

// A name as the game gets it: in Windows-1250, each space a no-break space (0xA0), which the game's
// reader keeps inside the name where a space would end it and its font leaves blank as a space.
std::optional<std::string> nameForGame(const std::string& utf8);

// The UTF-8 text of Windows-1250 bytes; the few bytes that stand for no character become "?".
std::string fromWindows1250(const std::string& text);
